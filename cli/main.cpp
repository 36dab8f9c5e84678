#include "serial/AvailablePorts.h"
#include "cli/CliOptions.h"
#include "cli/Interrupt.h"
#include "appcore/Language.h"
#include "cli/MeasureRun.h"
#include "appcore/MeasurementFile.h"
#include "appcore/PortTexts.h"
#include "cli/Report.h"
#include "link/SampleTable.h"
#include "appcore/Settings.h"
#include "appcore/TerminalOutput.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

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

// Standard output for "-", else the file, written whole or not at all as the window's export
// does; the message that says why not, or nothing.
std::optional<QString> writeOutput(const QString &name, const QByteArray &contents)
{
    if (name == QLatin1String("-")) {
        writeToTerminal(TerminalStream::Output, QString::fromUtf8(contents));
        return std::nullopt;
    }
    QSaveFile file(name);
    if (file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit())
        return std::nullopt;
    return QCoreApplication::translate("Cli", "Soubor nelze uložit: %1: %2")
        .arg(QFileInfo(name).absoluteFilePath(), file.errorString());
}

// FILE.csv for one measurement; FILE-1.csv, FILE-2.csv … for several.
QString numbered(const QString &name, int index, int count)
{
    if (count == 1 || name == QLatin1String("-"))
        return name;
    const QFileInfo info(name);
    const QString suffix = info.completeSuffix().isEmpty() ? QString() : QLatin1Char('.') + info.completeSuffix();
    return info.path() + QLatin1Char('/') + info.baseName() + QStringLiteral("-%1").arg(index + 1) + suffix;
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

int measure(const CliOptions &options)
{
    // Standard output taken by the data leaves the table out.
    const bool table = !options.quiet && options.csvOutput != QLatin1String("-")
                    && options.jsonOutput != QLatin1String("-");
    QList<JudgedMeasurement> judged;
    MeasureRun run({options.port, options.setpoints, options.repeat, options.stop, options.rest, options.timeout});
    QObject::connect(&run, &MeasureRun::measured, [&](const Measurement &measurement) {
        judged << judge(measurement, options.expectations, options.periodMs);
        if (table) {
            writeToTerminal(TerminalStream::Output,
                            (judged.size() > 1 ? QStringLiteral("\n") : QString())
                                + humanReport(judged.constLast(), options.expectations, options.periodMs));
        }
    });
    int status = ExitStatus::Passed;
    QObject::connect(&run, &MeasureRun::finished, [&](MeasureRun::Outcome outcome, const QString &error) {
        if (outcome == MeasureRun::Outcome::LinkFailed) {
            sayError(error);
            status = ExitStatus::LinkFailed;
        } else if (outcome == MeasureRun::Outcome::Interrupted) {
            sayError(QCoreApplication::translate("Cli", "Přerušeno, port zavřen."));
            status = ExitStatus::Interrupted;
        }
        QCoreApplication::exit(status);
    });
    onInterrupt([&run] { run.interrupt(); });
    QMetaObject::invokeMethod(&run, &MeasureRun::start, Qt::QueuedConnection);
    QCoreApplication::exec();
    if (status != ExitStatus::Passed)
        return status;

    if (!options.csvOutput.isEmpty()) {
        for (int i = 0; i < judged.size(); ++i) {
            const std::string csv = sampleTable(judged[i].measurement, ',');
            const QByteArray bytes = (i > 0 && options.csvOutput == QLatin1String("-") ? QByteArray("\n")
                                                                                       : QByteArray())
                                   + QByteArray::fromStdString(csv);
            if (const auto error = writeOutput(numbered(options.csvOutput, i, judged.size()), bytes)) {
                sayError(*error);
                return ExitStatus::LinkFailed;
            }
        }
    }
    if (!options.jsonOutput.isEmpty()) {
        QJsonObject document = jsonReport(judged, options.expectations, options.periodMs);
        document[QStringLiteral("port")] = options.port;
        if (const auto error = writeOutput(options.jsonOutput, QJsonDocument(document).toJson())) {
            sayError(*error);
            return ExitStatus::LinkFailed;
        }
    }
    const auto passed = std::count_if(judged.begin(), judged.end(), [](const auto &j) { return j.passed(); });
    if (table && judged.size() > 1 && !options.expectations.isEmpty()) {
        writeToTerminal(TerminalStream::Output,
                        QCoreApplication::translate("Cli", "\nSouhrn: požadavky splnilo %1 z %2 měření\n")
                            .arg(passed)
                            .arg(judged.size()));
    }
    return passed == judged.size() ? ExitStatus::Passed : ExitStatus::Failed;
}

// The same figures, model and verdicts as measure gives, of a saved measurement: an export of
// the window's or of measure -o, or a journal's file.
int analyze(const CliOptions &options)
{
    const MeasurementFile::Read read = MeasurementFile::read(options.file);
    if (!read.measurement) {
        sayError(read.error);
        return ExitStatus::LinkFailed;
    }
    const JudgedMeasurement judged = judge(*read.measurement, options.expectations, options.periodMs);
    if (!options.quiet && options.jsonOutput != QLatin1String("-"))
        writeToTerminal(TerminalStream::Output, humanReport(judged, options.expectations, options.periodMs));
    if (!options.jsonOutput.isEmpty()) {
        QJsonObject document = jsonReport({judged}, options.expectations, options.periodMs);
        document[QStringLiteral("file")] = options.file;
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
        return analyze(options);
    }
    return ExitStatus::Usage;
}
