#include "appcore/Language.h"
#include "appcore/MeasurementFile.h"
#include "appcore/PortTexts.h"
#include "appcore/TerminalOutput.h"
#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/MeasureCommand.h"
#include "cli/OutputCollisions.h"
#include "cli/Report.h"
#include "cli/RobustReport.h"
#include "cli/SweepCommand.h"
#include "cli/SweepReport.h"
#include "serial/AvailablePorts.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <variant>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

int listPorts(const CliOptions &options)
{
    const std::vector<AvailablePort> ports = availablePorts();
    if (!options.jsonOutput.isEmpty()) {
        QJsonArray list;
        for (const AvailablePort &port : ports)
            list.append(QJsonObject{{QStringLiteral("name"), QString::fromStdString(port.name)},
                                    {QStringLiteral("description"), PortTexts::description(port)}});
        const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("ports"), list}}).toJson();
        if (const auto error = CliOutput::write(options.jsonOutput, json)) {
            CliOutput::sayError(*error);
            return ExitStatus::LinkFailed;
        }
        return ExitStatus::Passed;
    }
    QString text;
    for (const AvailablePort &port : ports) {
        text += QString::fromStdString(port.name);
        if (const QString description = PortTexts::description(port); !description.isEmpty())
            text += QLatin1Char('\t') + description;
        text += QLatin1Char('\n');
    }
    if (!options.quiet)
        writeToTerminal(TerminalStream::Output, text);
    return ExitStatus::Passed;
}

// tune --robust's designs at the controller's period, in samples.
std::optional<RobustRequest> robustRequest(const CliOptions &options)
{
    const auto tuning = options.tuningRequest();
    if (!options.robust || !tuning)
        return std::nullopt;
    return RobustRequest{tuning->controllers, tuning->motors, tuning->options.period, options.maxSensitivity};
}

// The figures, the model and the verdicts of a file's measurements, as a table and as JSON. A
// sweep's file gives each step its own rows, then the operating range of each motor stepped.
int report(const std::vector<Measurement> &steps, const CliOptions &options)
{
    QList<JudgedMeasurement> judged;
    for (const Measurement &step : steps)
        judged << judge(step, options.expectations, options.periodMs, options.tuningRequest());
    const bool sweep = judged.size() > 1;
    const std::vector<MotorRange> ranges = sweep ? sweepRanges(judged) : std::vector<MotorRange>{};
    const std::optional<RobustRequest> robust = robustRequest(options);
    const std::vector<MotorRobust> designs =
        robust ? robustDesigns(sweep ? ranges : sweepRanges(judged), judged, *robust) : std::vector<MotorRobust>{};
    if (!options.quiet && options.jsonOutput != QLatin1String("-")) {
        QString text;
        for (qsizetype i = 0; i < judged.size(); ++i) {
            if (sweep)
                //: the heading of one step's rows in a sweep's file
                text += QCoreApplication::translate("Cli", "%1Krok %2 z %3\n")
                            .arg(i > 0 ? QStringLiteral("\n") : QString())
                            .arg(i + 1)
                            .arg(judged.size());
            text += humanReport(judged[i], options.expectations, options.periodMs);
        }
        text += sweepText(ranges, options.periodMs);
        if (robust)
            text += robustText(designs, *robust, options.periodMs);
        writeToTerminal(TerminalStream::Output, text);
    }
    const bool passed = std::all_of(judged.begin(), judged.end(), [](const auto &j) { return j.passed(); });
    if (!options.jsonOutput.isEmpty()) {
        QJsonObject document = jsonReport(judged, options.expectations, options.periodMs);
        document[QStringLiteral("file")] = options.file;
        document[QStringLiteral("status")] = passed ? RunStatus::Ok : RunStatus::Failed;
        if (sweep)
            document[QStringLiteral("sweep")] = sweepJson(ranges, options.periodMs);
        if (robust)
            document[QStringLiteral("robust")] = robustJson(designs, *robust, options.periodMs);
        if (const auto error = CliOutput::write(options.jsonOutput, QJsonDocument(document).toJson())) {
            CliOutput::sayError(*error);
            return ExitStatus::LinkFailed;
        }
    }
    if (robust && !options.scheduleOutput.isEmpty()) {
        const bool json = options.scheduleOutput.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
        if (const auto error = CliOutput::write(options.scheduleOutput,
                                                scheduleExport(designs, options.periodMs, json))) {
            CliOutput::sayError(*error);
            return ExitStatus::LinkFailed;
        }
    }
    return passed ? ExitStatus::Passed : ExitStatus::Failed;
}

// The same figures, model and verdicts as measure gives, of a saved measurement: an export of
// the window's or of measure -o, a journal's file or a sweep's; tune adds the tuning rows.
int analyze(const CliOptions &options)
{
    const MeasurementFile::Steps read = MeasurementFile::readSteps(options.file);
    if (read.steps.empty()) {
        CliOutput::sayError(read.error);
        return ExitStatus::LinkFailed;
    }
    // Times in ms with the period --period gives, else the file's own; in samples without either.
    CliOptions settled = options;
    if (!settled.periodMs)
        settled.periodMs = read.steps.front().samplePeriodMs();
    if (const auto error = settled.checkControllerPeriod()) {
        writeToTerminal(TerminalStream::Error, QStringLiteral("prechodovka-cli: %1\n").arg(*error) + cliUsageText());
        return ExitStatus::Usage;
    }
    return report(read.steps, settled);
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef _WIN32
    // Redirected into a file or a pipe, the CSV, the JSON and the messages keep their '\n' as on
    // Linux and in the window's exports; a console gets UTF-16 anyway.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("prechodovka-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PRECHODOVKA_VERSION));
    // The environment's, never the window's: a verdict on CI must not depend on what someone once
    // chose in a window.
    applyLanguage(languageFromEnvironment());

    const auto parsed = parseCliArguments(QCoreApplication::arguments());
    if (const auto *error = std::get_if<QString>(&parsed)) {
        writeToTerminal(TerminalStream::Error, QStringLiteral("prechodovka-cli: %1\n").arg(*error) + cliUsageText());
        return ExitStatus::Usage;
    }
    CliOptions options = std::get<CliOptions>(parsed);
    // Before the port opens or a file is read: nothing the user named is destroyed by the run.
    if (const auto collision = outputCollision(options)) {
        writeToTerminal(TerminalStream::Error,
                        QStringLiteral("prechodovka-cli: %1\n").arg(*collision) + cliUsageText());
        return ExitStatus::Usage;
    }
    switch (options.command) {
    case CliOptions::Command::Help:
        writeToTerminal(TerminalStream::Output, cliHelpText());
        return ExitStatus::Passed;
    case CliOptions::Command::Version:
        writeToTerminal(TerminalStream::Output, QStringLiteral("prechodovka-cli %1\n").arg(PRECHODOVKA_VERSION));
        return ExitStatus::Passed;
    case CliOptions::Command::Ports:
        return listPorts(options);
    case CliOptions::Command::Measure:
        return measureCommand(options);
    case CliOptions::Command::Analyze:
    case CliOptions::Command::Tune:
        return analyze(options);
    case CliOptions::Command::Sweep:
        return sweepCommand(options);
    }
    return ExitStatus::Usage;
}
