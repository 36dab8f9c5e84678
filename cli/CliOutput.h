#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where the command line's results go: standard output for "-", else a file written by the one
// file writer; and its messages on standard error.
namespace CliOutput {

void sayError(const QString &message);

// "Soubor nelze uložit: PATH: REASON", the path made absolute.
QString saveError(const QString &name, const QString &reason);

// Standard output for "-", else the file; the message that says why not, or nothing.
std::optional<QString> write(const QString &name, const QByteArray &contents);

// FILE.csv for one measurement; FILE-1.csv, FILE-2.csv … for several, numbered before the last
// suffix only: my.data.v2.csv gives my.data.v2-1.csv.
QString numbered(const QString &name, int index, int count);

} // namespace CliOutput

// How a run ended, as its JSON's "status" says it.
namespace RunStatus {
inline const QString Ok = QStringLiteral("ok");                   // every expectation held
inline const QString Failed = QStringLiteral("failed");           // one did not
inline const QString Controller = QStringLiteral("controller");   // the port or the controller failed
inline const QString File = QStringLiteral("file");               // an output file could not be written
inline const QString Interrupted = QStringLiteral("interrupted"); // Ctrl+C, SIGTERM, SIGHUP
} // namespace RunStatus
