#pragma once

#include "ErrorBox.h"
#include "SampleStore.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <unistd.h>

// Under AddressSanitizer freed memory is held in quarantine and resident memory says nothing
// about leaks; LeakSanitizer checks those builds instead.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool MemoryIsMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool MemoryIsMeasurable = false;
#else
inline constexpr bool MemoryIsMeasurable = true;
#endif
#else
inline constexpr bool MemoryIsMeasurable = true;
#endif

// Resident memory of this process, in bytes.
inline long residentBytes()
{
    long pages = 0, resident = 0;
    if (std::FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

inline double mebibytes(long bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Every store, whatever it was fed, holds at most its capacity of pairs, one of the five
// receiver states, and bytes as samples.
inline ::testing::AssertionResult storeWithinBounds(const SampleStore &store)
{
    if (store.SampleCount < 0 || store.SampleCount > SampleStore::Capacity)
        return ::testing::AssertionFailure() << "SampleCount " << store.SampleCount;
    if (store.RxState < RxIdle || store.RxState > RxSkipToEnd)
        return ::testing::AssertionFailure() << "RxState " << store.RxState;
    for (std::size_t i = 0; i < SampleStore::Capacity; ++i) {
        if (store.SamplesA[i] < 0 || store.SamplesA[i] > 255 || store.SamplesB[i] < 0 || store.SamplesB[i] > 255)
            return ::testing::AssertionFailure()
                << "sample pair " << i << " = " << store.SamplesA[i] << ", " << store.SamplesB[i];
    }
    return ::testing::AssertionSuccess();
}

// Every message the error box shows, in order, for as long as the log lives.
struct ErrorLog {
    explicit ErrorLog(ErrorBox &errors)
    {
        QObject::connect(&errors, &ErrorBox::shown, &scope, [this](const QString &m) { messages << m; });
    }
    QObject scope;
    QStringList messages;
};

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
                                             << m_process.readAllStandardError().toStdString();
    }

    QProcess m_process;
    std::string m_path;
};
