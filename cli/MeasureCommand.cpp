/*
 * Runs the measure command, checking where results go, then driving a MeasureRun inside the Qt
 * event loop until it finishes. Each measurement that arrives through `measured` is judged against
 * the expectations, printed as a table and written to its numbered CSV at once. A write failure
 * records the failure and interrupts the run. `finished` maps how the run ended to a run status
 * and an exit status, then quits the loop. After `exec` returns, `run` counts the passed
 * measurements, turns a clean run into Failed if any did not pass, and writes the JSON and the
 * summary; all of these share m_judged, m_runStatus, m_failure and m_status.
 */
#include "cli/MeasureCommand.h"

#include "appcore/TerminalOutput.h"
#include "appcore/WholeFile.h"
#include "cli/CliOutput.h"
#include "cli/Interrupt.h"
#include "cli/MeasureRun.h"
#include "cli/Report.h"
#include "link/SampleTable.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <algorithm>

namespace {

class MeasureCommand {
public:
    // Without --settle, the settle after `from` takes the rest time, so one option sets both
    // waits.
    explicit MeasureCommand(const CliOptions &options)
        : m_options(options)
        // Standard output taken by the data leaves the table out.
        , m_table(!options.quiet && options.csvOutput != QLatin1String("-") && options.jsonOutput != QLatin1String("-"))
        , m_run({options.port, options.setpoints, options.repeat, options.stop, options.rest, options.timeout,
                 options.from, options.settle.value_or(options.rest), options.periodMs})
    {
    }

    int run();

private:
    std::optional<QString> checkOutputs() const;
    void measured(const Measurement &measurement);
    void finished(MeasureRun::Outcome outcome, const QString &error);
    void writeJson();
    void writeSummary(qsizetype passed) const;

    // Held by reference: the options must outlive the command, which holds while the command lives
    // only inside measureCommand.
    const CliOptions &m_options;
    const bool m_table;
    MeasureRun m_run;
    QList<JudgedMeasurement> m_judged;
    QString m_runStatus = RunStatus::Ok;
    QString m_failure; // the message of a failed run, as on standard error
    // Starts as Passed; finished, run and writeJson each only ever move it to a failure status.
    int m_status = ExitStatus::Passed;
    // Replaced by the status the interrupt handler is given, so the exit status can tell which
    // signal ended the run.
    int m_interruptStatus = ExitStatus::Interrupted;
};

// Where the results go is checked before the port opens: no motor is driven for results that
// could not be kept.
std::optional<QString> MeasureCommand::checkOutputs() const
{
    // With --repeat only the first numbered CSV is checked, and "-" is standard output, not a
    // file; the first unwritable file's message is returned.
    QStringList files;
    if (!m_options.csvOutput.isEmpty() && m_options.csvOutput != QLatin1String("-"))
        files << CliOutput::numbered(m_options.csvOutput, 0, m_options.repeat);
    if (!m_options.jsonOutput.isEmpty() && m_options.jsonOutput != QLatin1String("-"))
        files << m_options.jsonOutput;
    for (const QString &file : files) {
        if (const auto reason = WholeFile::checkWritable(file))
            return CliOutput::saveError(file, *reason);
    }
    return std::nullopt;
}

// Each measurement's table and file as soon as it is there: whatever ends the run later, it stays.
void MeasureCommand::measured(const Measurement &measurement)
{
    m_judged << judge(measurement, m_options.expectations, m_options.periodMs, m_options.tuningRequest());
    // The position of this measurement from 0; a blank line separates each table after the first.
    const int index = static_cast<int>(m_judged.size()) - 1;
    if (m_table) {
        writeToTerminal(TerminalStream::Output,
                        (index > 0 ? QStringLiteral("\n") : QString())
                            + humanReport(m_judged.constLast(), m_options.expectations, m_options.periodMs));
    }
    if (m_options.csvOutput.isEmpty())
        return;
    // On standard output the CSVs follow one another, so every one after the first is preceded by
    // a blank line; a numbered file gets none.
    const bool toOutput = m_options.csvOutput == QLatin1String("-");
    const QByteArray bytes = (index > 0 && toOutput ? QByteArray("\n") : QByteArray())
                           + QByteArray::fromStdString(sampleTable(measurement, ','));
    if (const auto error = CliOutput::write(CliOutput::numbered(m_options.csvOutput, index, m_options.repeat), bytes)) {
        // Marked File so finished reports this write error instead of the outcome the interrupted
        // run then reports.
        m_runStatus = RunStatus::File;
        m_failure = *error;
        m_run.interrupt();
    }
}

void MeasureCommand::finished(MeasureRun::Outcome outcome, const QString &error)
{
    // A file failure takes precedence over whatever outcome the run reports after being
    // interrupted; a Done outcome matches no branch and leaves Ok and Passed for run to judge.
    if (m_runStatus == RunStatus::File) {
        CliOutput::sayError(m_failure);
        m_status = ExitStatus::LinkFailed;
    } else if (outcome == MeasureRun::Outcome::LinkFailed) {
        CliOutput::sayError(error);
        m_runStatus = RunStatus::Controller;
        m_failure = error;
        m_status = ExitStatus::LinkFailed;
    } else if (outcome == MeasureRun::Outcome::Interrupted) {
        CliOutput::sayError(QCoreApplication::translate("Cli", "Přerušeno, port zavřen."));
        m_runStatus = RunStatus::Interrupted;
        m_status = m_interruptStatus;
    }
    // Makes the exec in run return with the status set here.
    QCoreApplication::exit(m_status);
}

// The JSON on every ending: what was measured so far, each with its verdicts, and how the run
// ended.
void MeasureCommand::writeJson()
{
    if (m_options.jsonOutput.isEmpty())
        return;
    QJsonObject document = jsonReport(m_judged, m_options.expectations, m_options.periodMs);
    document[QStringLiteral("port")] = m_options.port;
    document[QStringLiteral("status")] = m_runStatus;
    document[QStringLiteral("ok")] = m_runStatus == RunStatus::Ok;
    if (!m_failure.isEmpty())
        document[QStringLiteral("error")] = m_failure;
    // A JSON write failure turns Passed or Failed into LinkFailed but keeps an earlier Interrupted
    // or LinkFailed status.
    if (const auto error = CliOutput::write(m_options.jsonOutput, QJsonDocument(document).toJson())) {
        CliOutput::sayError(*error);
        if (m_status == ExitStatus::Passed || m_status == ExitStatus::Failed)
            m_status = ExitStatus::LinkFailed;
    }
}

void MeasureCommand::writeSummary(qsizetype passed) const
{
    // Only with the table shown, more than one measurement and at least one expectation.
    if (!m_table || m_judged.size() <= 1 || m_options.expectations.isEmpty())
        return;
    writeToTerminal(TerminalStream::Output,
                    QCoreApplication::translate("Cli", "\nSouhrn: požadavky splnilo %1 z %2 měření\n")
                        .arg(passed)
                        .arg(m_judged.size()));
}

int MeasureCommand::run()
{
    // Returns before the port opens, so nothing is sent to the controller.
    if (const auto error = checkOutputs()) {
        CliOutput::sayError(*error);
        return ExitStatus::LinkFailed;
    }
    QObject::connect(&m_run, &MeasureRun::measured, [this](const Measurement &m) { measured(m); });
    QObject::connect(&m_run, &MeasureRun::finished,
                     [this](MeasureRun::Outcome outcome, const QString &error) { finished(outcome, error); });
    onInterrupt([this](int signalStatus) {
        m_interruptStatus = signalStatus;
        m_run.interrupt();
    });
    // Queued so start runs once exec has begun; a port that fails to open then reaches finished
    // while the loop runs, and its exit is not lost.
    QMetaObject::invokeMethod(&m_run, &MeasureRun::start, Qt::QueuedConnection);
    QCoreApplication::exec();

    const auto passed = std::count_if(m_judged.begin(), m_judged.end(), [](const auto &j) { return j.passed(); });
    // Only a Passed status is lowered: three measured, two passed gives Failed, and the summary
    // reads 2 of 3.
    if (m_status == ExitStatus::Passed && passed < m_judged.size()) {
        m_runStatus = RunStatus::Failed;
        m_status = ExitStatus::Failed;
    }
    writeJson();
    writeSummary(passed);
    return m_status;
}

} // namespace

int measureCommand(const CliOptions &options)
{
    MeasureCommand command(options);
    return command.run();
}
