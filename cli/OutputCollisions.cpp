/*
 * Detects output paths that would overwrite the run's input or each other, comparing FileIdentity
 * values as well as the names given. `outputs` lists every file the run writes: each numbered CSV,
 * the JSON and the schedule file. outputCollision checks them in turn against the input, then the
 * unnumbered CSV name against the JSON, then every pair, then whether a numbered CSV exists
 * already, and returns the first message found.
 */
#include "cli/OutputCollisions.h"

#include "cli/CliOutput.h"
#include "cli/FileIdentity.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

struct Named {
    QString name;
    FileIdentity identity;
};

// Empty means no output and "-" standard output; neither is a file to compare.
bool isFile(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String("-");
}

// Every file the run writes: each numbered CSV, then the JSON.
QList<Named> outputs(const CliOptions &options)
{
    QList<Named> list;
    if (isFile(options.csvOutput)) {
        for (int i = 0; i < options.repeat; ++i) {
            const QString name = CliOutput::numbered(options.csvOutput, i, options.repeat);
            list << Named{name, fileIdentity(name)};
        }
    }
    if (isFile(options.jsonOutput))
        list << Named{options.jsonOutput, fileIdentity(options.jsonOutput)};
    if (isFile(options.scheduleOutput))
        list << Named{options.scheduleOutput, fileIdentity(options.scheduleOutput)};
    return list;
}

} // namespace

std::optional<QString> outputCollision(const CliOptions &options)
{
    const QList<Named> written = outputs(options);
    if (isFile(options.file)) {
        const FileIdentity input = fileIdentity(options.file);
        for (const Named &output : written) {
            if (output.identity.sameFileAs(input))
                return QCoreApplication::translate("Cli", "Výstup %1 je týž soubor jako vstup %2.")
                    .arg(output.name, options.file);
        }
    }
    // The names as given too: -o run.json --json run.json is a slip even where --repeat numbers
    // the CSVs apart.
    if (isFile(options.csvOutput) && isFile(options.jsonOutput)
        && fileIdentity(options.csvOutput).sameFileAs(fileIdentity(options.jsonOutput)))
        return QCoreApplication::translate("Cli", "Výstupy %1 a %2 jsou týž soubor.")
            .arg(options.csvOutput, options.jsonOutput);
    // Each pair is compared once, j after i, so the message names the earlier output first.
    for (qsizetype i = 0; i < written.size(); ++i) {
        for (qsizetype j = i + 1; j < written.size(); ++j) {
            if (written[i].identity.sameFileAs(written[j].identity))
                return QCoreApplication::translate("Cli", "Výstupy %1 a %2 jsou týž soubor.")
                    .arg(written[i].name, written[j].name);
        }
    }
    // A repeated run's numbered files are new ones: an older file of such a name is kept.
    if (options.repeat > 1 && isFile(options.csvOutput)) {
        for (int i = 0; i < options.repeat; ++i) {
            const QString name = CliOutput::numbered(options.csvOutput, i, options.repeat);
            // QFileInfo::exists follows links and is false for a dangling one, so isSymLink
            // catches that name too; a run without --repeat may overwrite its CSV.
            if (QFileInfo(name).exists() || QFileInfo(name).isSymLink())
                return QCoreApplication::translate(
                           "Cli", "Soubor %1 už existuje a opakované měření ho nepřepíše: zvolte jiný název.")
                    .arg(name);
        }
    }
    return std::nullopt;
}
