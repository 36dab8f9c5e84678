/*
 * Runs a sweep from the command line: sweepSetpoints orders the set-points, SweepRun drives them
 * over the port, and SweepCommand collects each measured step. SweepCommand also writes progress,
 * CSV and JSON, and maps the outcome to an exit status. Outputs are checked before the port opens.
 * measured() runs once per step from SweepRun's signal, finished() ends the event loop, and run()
 * then writes whatever was collected. m_runStatus, m_failure and m_status carry errors from the
 * callbacks to the final report and exit code.
 */
#include "cli/SweepCommand.h"

#include "appcore/TerminalOutput.h"
#include "appcore/WholeFile.h"
#include "cli/CliOutput.h"
#include "cli/Interrupt.h"
#include "cli/SweepReport.h"
#include "cli/SweepRun.h"
#include "link/SampleTable.h"
#include "link/SweepTable.h"
#include "session/SweepOrder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>

std::vector<Setpoints> sweepSetpoints(const std::vector<int> &levels, bool down, const std::vector<Motor> &motors)
{
    // A motor not in the list holds set-point 0 on every step, so only the listed motors move.
    const auto stepped = [&motors](Motor motor) {
        return std::find(motors.begin(), motors.end(), motor) != motors.end();
    };
    std::vector<Setpoints> steps;
    for (const int level : sweepOrder(levels, down)) {
        // Each level goes to both motors as a single byte.
        const auto value = static_cast<std::uint8_t>(level);
        steps.push_back({stepped(Motor::A) ? value : std::uint8_t{0}, stepped(Motor::B) ? value : std::uint8_t{0}});
    }
    return steps;
}

namespace {

class SweepCommand {
public:
    // The table goes to standard output only when not quiet and neither CSV nor JSON is written
    // there, so it never mixes with machine output. m_run is built from m_steps, which is
    // declared, and so initialised, before it. Settling defaults to 1 s.
    explicit SweepCommand(const CliOptions &options)
        : m_options(options)
        , m_table(!options.quiet && options.csvOutput != QLatin1String("-") && options.jsonOutput != QLatin1String("-"))
        , m_steps(sweepSetpoints(options.levels, options.down, options.motors))
        , m_run({options.port, m_steps, options.settle.value_or(std::chrono::seconds(1)), options.timeout})
    {
        // A FIFO, a terminal or a device by its name is written through: the whole sweep once at
        // the end, as a rewrite after each step would give its reader the first steps again.
        const QFileInfo csv(options.csvOutput);
        m_csvAfterEachStep = options.csvOutput != QLatin1String("-") && (!csv.exists() || csv.isFile());
    }

    int run();

private:
    std::optional<QString> checkOutputs() const;
    void measured(const Measurement &measurement, int index);
    void finished(SweepRun::Outcome outcome, const QString &error);
    void writeJson(const std::vector<MotorRange> &ranges);
    void writeCsvAtEnd();

    const CliOptions &m_options;
    const bool m_table;
    const std::vector<Setpoints> m_steps;
    SweepRun m_run;
    bool m_csvAfterEachStep = false;
    std::vector<Measurement> m_measured;
    QList<JudgedMeasurement> m_judged;
    // Status and failure text for the JSON report, set by measured, finished and the end-of-run
    // writes.
    QString m_runStatus = RunStatus::Ok;
    QString m_failure;
    int m_status = ExitStatus::Passed;
    // Replaced by the signal's status when an interrupt arrives.
    int m_interruptStatus = ExitStatus::Interrupted;
};

// Before the port opens: no motor is driven for results that could not be kept.
std::optional<QString> SweepCommand::checkOutputs() const
{
    for (const QString &file : {m_options.csvOutput, m_options.jsonOutput}) {
        // An empty name means no file, and standard output needs no check.
        if (file.isEmpty() || file == QLatin1String("-"))
            continue;
        if (const auto reason = WholeFile::checkWritable(file))
            return CliOutput::saveError(file, *reason);
    }
    return std::nullopt;
}

// The file holds every step so far, written whole after each: whatever ends the sweep, what was
// measured stays.
void SweepCommand::measured(const Measurement &taken, int index)
{
    // The file keeps the period it was measured at, as measure's does.
    Measurement measurement = taken;
    measurement.setSamplePeriodMs(m_options.periodMs);
    m_measured.push_back(measurement);
    // Each step is judged as it arrives, so sweepRanges can read the steps taken even when the run
    // ends early.
    m_judged << judge(measurement, {}, m_options.periodMs);
    if (!m_options.quiet) {
        // index is 0-based into m_steps; the line counts from 1, e.g. step 3 of 9.
        const Setpoints &to = m_steps[static_cast<std::size_t>(index)];
        // "?" where the set-points before are unknown: the first step on a port just opened.
        QString fromA = QStringLiteral("?");
        QString fromB = fromA;
        if (measurement.trigger() && measurement.trigger()->from) {
            fromA = QString::number(measurement.trigger()->from->a);
            fromB = QString::number(measurement.trigger()->from->b);
        }
        //: a progress line on standard error: step 3 of 9, each motor's set-point before → after
        writeToTerminal(TerminalStream::Error, QCoreApplication::translate("Cli", "Krok %1 z %2: A %3→%4, B %5→%6\n")
                                                   .arg(index + 1)
                                                   .arg(m_steps.size())
                                                   .arg(fromA)
                                                   .arg(to.a)
                                                   .arg(fromB)
                                                   .arg(to.b));
    }
    if (m_options.csvOutput.isEmpty())
        return;
    // To standard output, each step's own table is appended after a blank line from the previous
    // one; to a file, the whole sweep so far is rewritten.
    const bool toOutput = m_options.csvOutput == QLatin1String("-");
    if (!toOutput && !m_csvAfterEachStep)
        return;
    const QByteArray bytes = toOutput ? (index > 0 ? QByteArray("\n") : QByteArray())
                                            + QByteArray::fromStdString(sampleTable(measurement, ','))
                                      : QByteArray::fromStdString(sweepTable(m_measured, ','));
    // A failed write stops the sweep: the interrupt leads to finished, which reports m_failure.
    if (const auto error = CliOutput::write(m_options.csvOutput, bytes)) {
        m_runStatus = RunStatus::File;
        m_failure = *error;
        m_run.interrupt();
    }
}

void SweepCommand::finished(SweepRun::Outcome outcome, const QString &error)
{
    // A file error set in measured outranks the outcome, as it caused the interrupt; it exits with
    // the link-failure status.
    if (m_runStatus == RunStatus::File) {
        CliOutput::sayError(m_failure);
        m_status = ExitStatus::LinkFailed;
    } else if (outcome == SweepRun::Outcome::LinkFailed) {
        CliOutput::sayError(error);
        m_runStatus = RunStatus::Controller;
        m_failure = error;
        m_status = ExitStatus::LinkFailed;
    } else if (outcome == SweepRun::Outcome::Interrupted) {
        CliOutput::sayError(QCoreApplication::translate("Cli", "Přerušeno, port zavřen."));
        m_runStatus = RunStatus::Interrupted;
        m_status = m_interruptStatus;
    }
    // Leaves exec in run(), which then writes the collected results.
    QCoreApplication::exit(m_status);
}

void SweepCommand::writeCsvAtEnd()
{
    // Only for a file not rewritten after each step, such as a FIFO, and only when at least one
    // step was measured.
    if (m_options.csvOutput.isEmpty() || m_options.csvOutput == QLatin1String("-") || m_csvAfterEachStep
        || m_measured.empty())
        return;
    if (const auto error = CliOutput::write(m_options.csvOutput,
                                            QByteArray::fromStdString(sweepTable(m_measured, ',')))) {
        CliOutput::sayError(*error);
        m_runStatus = RunStatus::File;
        m_failure = *error;
        // An earlier failing status is kept.
        if (m_status == ExitStatus::Passed)
            m_status = ExitStatus::LinkFailed;
    }
}

void SweepCommand::writeJson(const std::vector<MotorRange> &ranges)
{
    if (m_options.jsonOutput.isEmpty())
        return;
    // The measured steps' report, with the port, status, and the sweep's ranges added.
    QJsonObject document = jsonReport(m_judged, {}, m_options.periodMs);
    document[QStringLiteral("port")] = m_options.port;
    document[QStringLiteral("status")] = m_runStatus;
    document[QStringLiteral("ok")] = m_runStatus == RunStatus::Ok;
    document[QStringLiteral("sweep")] = sweepJson(ranges, m_options.periodMs);
    if (!m_failure.isEmpty())
        document[QStringLiteral("error")] = m_failure;
    if (const auto error = CliOutput::write(m_options.jsonOutput, QJsonDocument(document).toJson())) {
        CliOutput::sayError(*error);
        if (m_status == ExitStatus::Passed)
            m_status = ExitStatus::LinkFailed;
    }
}

int SweepCommand::run()
{
    // Fails before any connection is made or any motor moves.
    if (const auto error = checkOutputs()) {
        CliOutput::sayError(*error);
        return ExitStatus::LinkFailed;
    }
    QObject::connect(&m_run, &SweepRun::measured, [this](const Measurement &m, int index) { measured(m, index); });
    QObject::connect(&m_run, &SweepRun::finished,
                     [this](SweepRun::Outcome outcome, const QString &error) { finished(outcome, error); });
    // A signal stops the run by the same path as a failed write, but with its own exit status.
    onInterrupt([this](int signalStatus) {
        m_interruptStatus = signalStatus;
        m_run.interrupt();
    });
    // Queued, so the sweep starts once exec's event loop is running.
    QMetaObject::invokeMethod(&m_run, &SweepRun::start, Qt::QueuedConnection);
    QCoreApplication::exec();

    writeCsvAtEnd();
    // What was measured before an ending is read as far as it goes.
    const std::vector<MotorRange> ranges = sweepRanges(m_judged);
    // The table prints only when at least one range was read.
    if (m_table && !ranges.empty())
        writeToTerminal(TerminalStream::Output, sweepText(ranges, m_options.periodMs));
    writeJson(ranges);
    return m_status;
}

} // namespace

int sweepCommand(const CliOptions &options)
{
    SweepCommand command(options);
    return command.run();
}
