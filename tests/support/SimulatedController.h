#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

// Needs MOTOR_SIM_PATH, the simulator's executable, from the test target.
// motor-sim as a child process; the program opens the terminal path it prints.
class SimulatedController {
public:
    explicit SimulatedController(const QStringList &arguments)
    {
        m_process.setProgram(QStringLiteral(MOTOR_SIM_PATH));
        m_process.setArguments(arguments);
        m_process.start();
        if (m_process.waitForStarted(5000) && m_process.waitForReadyRead(5000))
            m_path = QString::fromUtf8(m_process.readLine()).trimmed().toStdString();
    }

    ~SimulatedController()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    const std::string &path() const { return m_path; }

    // Commands understood so far, as logged with --verbose: "A=0", "B=150", "apply", "measure".
    QStringList commands()
    {
        collectLog();
        static const QRegularExpression line(QStringLiteral(R"(^\[\s*[0-9.]+\] (A=\d+|B=\d+|apply|measure)$)"),
                                             QRegularExpression::MultilineOption);
        QStringList parsed;
        for (auto it = line.globalMatch(m_log); it.hasNext();)
            parsed << it.next().captured(1);
        return parsed;
    }

    // Asks the simulator to stop and expects a clean exit: a sanitizer report in the child
    // would show as a crash or a failing status.
    ::testing::AssertionResult stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(5000);
        }
        return exitedCleanly();
    }

    // For a simulator that ends by itself, e.g. after hanging up.
    ::testing::AssertionResult waitForExit()
    {
        if (m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(5000);
        return exitedCleanly();
    }

private:
    ::testing::AssertionResult exitedCleanly()
    {
        if (m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit
            && m_process.exitCode() == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "motor-sim: state " << m_process.state() << ", exit status "
                                             << m_process.exitStatus() << ", code " << m_process.exitCode()
                                             << ", stderr:\n"
                                             << (collectLog(), m_log.toStdString());
    }

    void collectLog() { m_log += QString::fromUtf8(m_process.readAllStandardError()); }

    QProcess m_process;
    std::string m_path;
    QString m_log;
};
