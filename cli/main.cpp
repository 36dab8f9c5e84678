#include "appcore/Language.h"
#include "appcore/MeasurementFile.h"
#include "appcore/PortTexts.h"
#include "appcore/Settings.h"
#include "appcore/TerminalOutput.h"
#include "appcore/WholeFile.h"
#include "cli/CliOptions.h"
#include "cli/Interrupt.h"
#include "cli/MeasureRun.h"
#include "cli/Report.h"
#include "link/SampleTable.h"
#include "serial/AvailablePorts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <variant>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

void sayError(const QString &message)
{
    writeToTerminal(TerminalStream::Error, QStringLiteral("prechodovka-cli: %1\n").arg(message));
}

QString saveError(const QString &name, const QString &reason)
{
    return QCoreApplication::translate("Cli", "Soubor nelze uložit: %1: %2")
        .arg(QFileInfo(name).absoluteFilePath(), reason);
}

// Standard output for "-", else the file, written whole or not at all as the window's export
// does (an older file of that name stays as it was); the message that says why not, or nothing.
std::optional<QString> writeOutput(const QString &name, const QByteArray &contents)
{
    if (name == QLatin1String("-")) {
        writeToTerminal(TerminalStream::Output, QString::fromUtf8(contents));
        return std::nullopt;
    }
    if (const auto reason = WholeFile::write(name, contents))
        return saveError(name, *reason);
    return std::nullopt;
}

// FILE.csv for one measurement; FILE-1.csv, FILE-2.csv … for several, numbered before the last
// suffix only: my.data.v2.csv gives my.data.v2-1.csv.
QString numbered(const QString &name, int index, int count)
{
    if (count == 1 || name == QLatin1String("-"))
        return name;
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return name.chopped(suffix.size()) + QStringLiteral("-%1").arg(index + 1) + suffix;
}

int listPorts(const CliOptions &options)
{
    const std::vector<AvailablePort> ports = availablePorts();
    if (!options.jsonOutput.isEmpty()) {
        QJsonArray list;
        for (const AvailablePort &port : ports)
            list.append(QJsonObject{{QStringLiteral("name"), QString::fromStdString(port.name)},
                                    {QStringLiteral("description"), PortTexts::description(port)}});
        const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("ports"), list}}).toJson();
        if (const auto error = writeOutput(options.jsonOutput, json)) {
            sayError(*error);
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

// How a run ended, as its JSON's "status" says it.
namespace RunStatus {
const QString Ok = QStringLiteral("ok");                   // every expectation of every measurement held
const QString Failed = QStringLiteral("failed");           // one did not
const QString Controller = QStringLiteral("controller");   // the port or the controller failed
const QString File = QStringLiteral("file");               // an output file could not be written
const QString Interrupted = QStringLiteral("interrupted"); // Ctrl+C, SIGTERM, SIGHUP
} // namespace RunStatus

int measure(const CliOptions &options)
{
    // Where the results go is checked before the port opens: no motor is driven for results
    // that could not be kept.
    QStringList files;
    if (!options.csvOutput.isEmpty() && options.csvOutput != QLatin1String("-"))
        files << numbered(options.csvOutput, 0, options.repeat);
    if (!options.jsonOutput.isEmpty() && options.jsonOutput != QLatin1String("-"))
        files << options.jsonOutput;
    for (const QString &file : files) {
        if (const auto reason = WholeFile::checkWritable(file)) {
            sayError(saveError(file, *reason));
            return ExitStatus::LinkFailed;
        }
    }

    // Standard output taken by the data leaves the table out.
    const bool table = !options.quiet && options.csvOutput != QLatin1String("-")
                    && options.jsonOutput != QLatin1String("-");
    QList<JudgedMeasurement> judged;
    MeasureRun run({options.port, options.setpoints, options.repeat, options.stop, options.rest, options.timeout});
    QString runStatus = RunStatus::Ok;
    QString failure; // the message of a failed run, as on standard error
    // Each measurement's file as soon as it is there: whatever ends the run later, it stays.
    QObject::connect(&run, &MeasureRun::measured, [&](const Measurement &measurement) {
        judged << judge(measurement, options.expectations, options.periodMs, options.tuningRequest());
        const int index = static_cast<int>(judged.size()) - 1;
        if (table) {
            writeToTerminal(TerminalStream::Output,
                            (index > 0 ? QStringLiteral("\n") : QString())
                                + humanReport(judged.constLast(), options.expectations, options.periodMs));
        }
        if (options.csvOutput.isEmpty())
            return;
        const QByteArray bytes = (index > 0 && options.csvOutput == QLatin1String("-") ? QByteArray("\n")
                                                                                       : QByteArray())
                               + QByteArray::fromStdString(sampleTable(measurement, ','));
        if (const auto error = writeOutput(numbered(options.csvOutput, index, options.repeat), bytes)) {
            runStatus = RunStatus::File;
            failure = *error;
            run.interrupt();
        }
    });
    int status = ExitStatus::Passed;
    int interruptStatus = ExitStatus::Interrupted;
    QObject::connect(&run, &MeasureRun::finished, [&](MeasureRun::Outcome outcome, const QString &error) {
        if (runStatus == RunStatus::File) {
            sayError(failure);
            status = ExitStatus::LinkFailed;
        } else if (outcome == MeasureRun::Outcome::LinkFailed) {
            sayError(error);
            runStatus = RunStatus::Controller;
            failure = error;
            status = ExitStatus::LinkFailed;
        } else if (outcome == MeasureRun::Outcome::Interrupted) {
            sayError(QCoreApplication::translate("Cli", "Přerušeno, port zavřen."));
            runStatus = RunStatus::Interrupted;
            status = interruptStatus;
        }
        QCoreApplication::exit(status);
    });
    onInterrupt([&run, &interruptStatus](int signalStatus) {
        interruptStatus = signalStatus;
        run.interrupt();
    });
    QMetaObject::invokeMethod(&run, &MeasureRun::start, Qt::QueuedConnection);
    QCoreApplication::exec();

    const auto passed = std::count_if(judged.begin(), judged.end(), [](const auto &j) { return j.passed(); });
    if (status == ExitStatus::Passed && passed < judged.size()) {
        runStatus = RunStatus::Failed;
        status = ExitStatus::Failed;
    }
    // The JSON on every ending: what was measured so far, each with its verdicts, and how the run
    // ended.
    if (!options.jsonOutput.isEmpty()) {
        QJsonObject document = jsonReport(judged, options.expectations, options.periodMs);
        document[QStringLiteral("port")] = options.port;
        document[QStringLiteral("status")] = runStatus;
        document[QStringLiteral("ok")] = runStatus == RunStatus::Ok;
        if (!failure.isEmpty())
            document[QStringLiteral("error")] = failure;
        if (const auto error = writeOutput(options.jsonOutput, QJsonDocument(document).toJson())) {
            sayError(*error);
            if (status == ExitStatus::Passed || status == ExitStatus::Failed)
                status = ExitStatus::LinkFailed;
        }
    }
    if (table && judged.size() > 1 && !options.expectations.isEmpty()) {
        writeToTerminal(TerminalStream::Output,
                        QCoreApplication::translate("Cli", "\nSouhrn: požadavky splnilo %1 z %2 měření\n")
                            .arg(passed)
                            .arg(judged.size()));
    }
    return status;
}

// The same figures, model and verdicts as measure gives, of a saved measurement: an export of
// the window's or of measure -o, or a journal's file; tune adds the tuning rows.
int analyze(const CliOptions &options)
{
    const MeasurementFile::Read read = MeasurementFile::read(options.file);
    if (!read.measurement) {
        sayError(read.error);
        return ExitStatus::LinkFailed;
    }
    const JudgedMeasurement judged = judge(*read.measurement, options.expectations, options.periodMs,
                                           options.tuningRequest());
    if (!options.quiet && options.jsonOutput != QLatin1String("-"))
        writeToTerminal(TerminalStream::Output, humanReport(judged, options.expectations, options.periodMs));
    if (!options.jsonOutput.isEmpty()) {
        QJsonObject document = jsonReport({judged}, options.expectations, options.periodMs);
        document[QStringLiteral("file")] = options.file;
        document[QStringLiteral("status")] = judged.passed() ? RunStatus::Ok : RunStatus::Failed;
        if (const auto error = writeOutput(options.jsonOutput, QJsonDocument(document).toJson())) {
            sayError(*error);
            return ExitStatus::LinkFailed;
        }
    }
    return judged.passed() ? ExitStatus::Passed : ExitStatus::Failed;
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
    // The window's choice, from the same settings file.
    applyLanguage(Settings().language());

    const auto parsed = parseCliArguments(QCoreApplication::arguments());
    if (const auto *error = std::get_if<QString>(&parsed)) {
        writeToTerminal(TerminalStream::Error, QStringLiteral("prechodovka-cli: %1\n").arg(*error) + cliUsageText());
        return ExitStatus::Usage;
    }
    CliOptions options = std::get<CliOptions>(parsed);
    // Times in ms as the window gives them, unless --period says otherwise.
    if (!options.periodMs)
        options.periodMs = Settings().samplePeriod();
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
        return measure(options);
    case CliOptions::Command::Analyze:
    case CliOptions::Command::Tune:
        return analyze(options);
    }
    return ExitStatus::Usage;
}
