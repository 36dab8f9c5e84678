#pragma once

#include "motor-sim/MotorSimProcess.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <string>

// Needs MOTOR_SIM_PATH, the simulator's executable, from the test target.
// motor-sim as a child process; the program opens the terminal path it prints.
class SimulatedController {
public:
    explicit SimulatedController(const QStringList &arguments)
        : m_process(QStringLiteral(MOTOR_SIM_PATH), arguments)
        , m_path(m_process.readPath().toStdString())
    {
    }

    const std::string &path() const { return m_path; }

    // Commands understood so far, as logged with --verbose: "A=0", "B=150", "apply", "measure".
    QStringList commands()
    {
        static const QRegularExpression line(QStringLiteral(R"(^\[\s*[0-9.]+\] (A=\d+|B=\d+|apply|measure)$)"),
                                             QRegularExpression::MultilineOption);
        QStringList parsed;
        for (auto it = line.globalMatch(m_process.errors()); it.hasNext();)
            parsed << it.next().captured(1);
        return parsed;
    }

    // Asks the simulator to stop and expects a clean exit: a sanitizer report in the child
    // would show as a crash or a failing status.
    ::testing::AssertionResult stop()
    {
        m_process.terminate();
        return exitedCleanly();
    }

    // For a simulator that ends by itself, e.g. after hanging up.
    ::testing::AssertionResult waitForExit() { return exitedCleanly(); }

private:
    ::testing::AssertionResult exitedCleanly()
    {
        const std::optional<int> status = m_process.waitForExit();
        if (status == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "motor-sim: "
            << (status ? "exit code " + std::to_string(*status) : std::string("crashed or still running"))
            << ", stderr:\n"
            << m_process.errors().toStdString();
    }

    MotorSimProcess m_process;
    std::string m_path;
};
