#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

// motor-sim as a child process, as the tests and the benchmarks start it. It prints the path
// of its terminal side as its first line; what it says on standard error is kept here, or
// passed on to ours.
class MotorSimProcess {
public:
    struct Options {
        // Standard error straight to ours, e.g. into a benchmark's log.
        bool forwardErrors = false;
        // The child's limit of open descriptors (0 leaves it as it is), to see it run out.
        int fileLimit = 0;
    };

    // Any single wait ends after this; it is reached only when something is broken.
    static constexpr int WaitLimitMs = 10000;

    MotorSimProcess(const QString &program, const QStringList &arguments);
    MotorSimProcess(const QString &program, const QStringList &arguments, const Options &options);
    // Kills it if it is still running.
    ~MotorSimProcess();

    MotorSimProcess(const MotorSimProcess &) = delete;
    MotorSimProcess &operator=(const MotorSimProcess &) = delete;

    // The first line on standard output, the terminal side's path; empty if none came.
    QString readPath();

    // SIGTERM: motor-sim removes its link and exits with 0.
    void terminate();

    // The exit code once it has ended; nullopt if it did not end in time, did not start or crashed.
    std::optional<int> waitForExit();

    // Reads standard error until `text` shows up; false if it ends or the wait runs out first.
    bool waitForError(const QString &text);

    // Standard error so far (all of it once it has ended).
    QString errors();

    // Standard output not read yet, e.g. the text of --help.
    QByteArray output();

private:
    QProcess m_process;
    QByteArray m_errors;
};
