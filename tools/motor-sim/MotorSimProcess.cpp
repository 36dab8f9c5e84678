#include "MotorSimProcess.h"

#include <QDeadlineTimer>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

MotorSimProcess::MotorSimProcess(const QString &program, const QStringList &arguments)
    : MotorSimProcess(program, arguments, Options{})
{
}

MotorSimProcess::MotorSimProcess(const QString &program, const QStringList &arguments, const Options &options)
{
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setStandardInputFile(QProcess::nullDevice());
    if (options.forwardErrors)
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef Q_OS_LINUX
    // The simulator is a Linux program: elsewhere there is nothing to limit.
    const rlim_t fileLimit = static_cast<rlim_t>(options.fileLimit);
    // Runs in the child between fork and exec: system calls only.
    m_process.setChildProcessModifier([fileLimit] {
        // Nothing the caller holds open reaches the simulator, so that a descriptor limit
        // leaves it exactly standard input, output and error. Close-on-exec rather than
        // closed: QProcess still reports a failed exec through one of them.
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        if (fileLimit > 0) {
            const rlimit limit{fileLimit, fileLimit};
            setrlimit(RLIMIT_NOFILE, &limit);
        }
    });
#endif
    m_process.start();
}

MotorSimProcess::~MotorSimProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(WaitLimitMs);
    }
}

QString MotorSimProcess::readPath()
{
    const QDeadlineTimer deadline(WaitLimitMs);
    while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning) {
        if (!m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
    }
    return QString::fromLocal8Bit(m_process.readLine()).trimmed();
}

void MotorSimProcess::terminate()
{
    m_process.terminate();
}

std::optional<int> MotorSimProcess::waitForExit()
{
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(WaitLimitMs))
        return std::nullopt;
    if (m_process.error() == QProcess::FailedToStart || m_process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return m_process.exitCode();
}

bool MotorSimProcess::waitForError(const QString &text)
{
    const QByteArray wanted = text.toUtf8();
    const QDeadlineTimer deadline(WaitLimitMs);
    for (;;) {
        m_errors += m_process.readAllStandardError();
        if (m_errors.contains(wanted))
            return true;
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        // waitForReadyRead() waits for the current channel; standard output stays the one
        // that readPath() reads.
        m_process.setReadChannel(QProcess::StandardError);
        const bool more = m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        m_process.setReadChannel(QProcess::StandardOutput);
        if (!more) {
            m_errors += m_process.readAllStandardError();
            return m_errors.contains(wanted);
        }
    }
}

QString MotorSimProcess::errors()
{
    m_errors += m_process.readAllStandardError();
    return QString::fromUtf8(m_errors);
}

QByteArray MotorSimProcess::output()
{
    return m_process.readAllStandardOutput();
}
