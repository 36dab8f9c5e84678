#include "cli/CliOutput.h"

#include "appcore/TerminalOutput.h"
#include "appcore/WholeFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace CliOutput {

void sayError(const QString &message)
{
    writeToTerminal(TerminalStream::Error, QStringLiteral("prechodovka-cli: %1\n").arg(message));
}

QString saveError(const QString &name, const QString &reason)
{
    return QCoreApplication::translate("Cli", "Soubor nelze uložit: %1: %2")
        .arg(QFileInfo(name).absoluteFilePath(), reason);
}

std::optional<QString> write(const QString &name, const QByteArray &contents)
{
    if (name == QLatin1String("-")) {
        writeToTerminal(TerminalStream::Output, QString::fromUtf8(contents));
        return std::nullopt;
    }
    if (const auto reason = WholeFile::write(name, contents))
        return saveError(name, *reason);
    return std::nullopt;
}

QString numbered(const QString &name, int index, int count)
{
    if (count == 1 || name == QLatin1String("-"))
        return name;
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return name.chopped(suffix.size()) + QStringLiteral("-%1").arg(index + 1) + suffix;
}

} // namespace CliOutput
