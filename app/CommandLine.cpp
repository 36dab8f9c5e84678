#include "app/CommandLine.h"

#include "appcore/Language.h"
#include "appcore/Settings.h"
#include "appcore/TerminalOutput.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// A bad command line, as getopt-style programs say it.
constexpr int UsageError = 2;

struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                            QCoreApplication::translate("CommandLine", "Vypíše tuto nápovědu a skončí.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QCoreApplication::translate("CommandLine", "Vypíše verzi programu a skončí.")};

    Parser()
    {
        QCoreApplication::setApplicationName(QStringLiteral("prechodovka"));
        QCoreApplication::setApplicationVersion(QStringLiteral(PRECHODOVKA_VERSION));
        parser.setApplicationDescription(QCoreApplication::translate(
            "CommandLine", "Měří a kreslí přechodovou charakteristiku dvou motorů řadiče na sériové lince.\n"
                           "Bez voleb otevře okno programu. Přijímá i standardní volby Qt, např. -platform NÁZEV.\n"
                           "Klávesové zkratky, údaje měření a export popisuje prechodovka(1)."));
        parser.addOption(help);
        parser.addOption(version);
    }
};

} // namespace

std::optional<int> answerOnTerminal(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    Parser command;
    // Qt's own options are unknown here; only whether help or the version is asked matters.
    command.parser.parse(arguments);
    if (!command.parser.isSet(command.help) && !command.parser.isSet(command.version))
        return std::nullopt;

    // Arguments and translations need an application object, and this one needs no display. The
    // help speaks the language chosen in the window.
    QCoreApplication application(argc, argv);
    applyLanguage(Settings().language());
    attachToParentTerminal();
    if (command.parser.isSet(command.version)) {
        writeToTerminal(TerminalStream::Output, QCoreApplication::applicationName() + QLatin1Char(' ')
                                                    + QCoreApplication::applicationVersion() + QLatin1Char('\n'));
    } else {
        Parser translated;
        translated.parser.parse(arguments);
        writeToTerminal(TerminalStream::Output, translated.parser.helpText());
    }
    return 0;
}

std::optional<int> refuseUnknownArguments(const QStringList &arguments)
{
    Parser command;
    QString error;
    if (!command.parser.parse(arguments))
        error = command.parser.errorText();
    else if (!command.parser.positionalArguments().isEmpty())
        error = QCoreApplication::translate("CommandLine", "Neznámý argument: %1")
                    .arg(command.parser.positionalArguments().constFirst());
    if (error.isEmpty())
        return std::nullopt;
    attachToParentTerminal();
    writeToTerminal(TerminalStream::Error,
                    QStringLiteral("prechodovka: %1\n").arg(error)
                        + QCoreApplication::translate("CommandLine", "Volby vypíše: prechodovka --help\n"));
    return UsageError;
}
