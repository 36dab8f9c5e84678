#include "cli/CliOptions.h"

#include "analysis/LoopPrediction.h"
#include "cli/CliOptionTable.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <string_view>

namespace {

const char *const Description = QT_TRANSLATE_NOOP(
    "CliOptions", "Měří přechodovou charakteristiku dvou motorů řadiče na sériové lince bez okna, pro zkušební\n"
                  "stanice a CI. Příkazy:\n"
                  "  ports [--json [SOUBOR]]              porty, které by nabídlo okno\n"
                  "  measure PORT --a N --b N [volby]     jedno nebo více měření\n"
                  "  analyze SOUBOR.csv [volby]           údaje, model a verdikty z uloženého měření\n"
                  "  tune SOUBOR.csv [volby]              totéž a nastavení regulátoru podle pravidel ladění\n"
                  "Návratový kód: 0 požadavky splněny, 1 některý nesplněn, 2 chybné použití, 3 selhal port,\n"
                  "řadič nebo soubor, 130 přerušeno (Ctrl+C; SIGTERM 143, SIGHUP 129); co se změřilo, zůstane\n"
                  "uloženo. Údaje: initial, final, peak, rise, overshoot, settling, K, T, L, zeta, wn, rms;\n"
                  "s laděním (tune, measure --tune) Kp, Ti, Td, Ms, GM, PM prvního řádku motoru (první\n"
                  "pravidlo, PI před PID). Časy --tc a --controller-period jsou v ms, je-li známa perioda\n"
                  "vzorkování (--period nebo soubor), jinak ve vzorcích. Jazyk podle LC_ALL, LC_MESSAGES, LANG.\n"
                  "Popisuje je prechodovka-cli(1).");

const char *const SweepDescription = QT_TRANSLATE_NOOP(
    "CliOptions", "sweep PORT --levels L,L,… [volby] krokuje žádanou hodnotu po schodech (s --down i zpět) a z kroků\n"
                  "čte statickou charakteristiku, pásmo necitlivosti, omezení výstupu, hysterezi a model pro\n"
                  "každý stupeň; všechny kroky uloží -o do jednoho souboru, který čtou analyze a tune.");

QString translated(const char *text)
{
    return QCoreApplication::translate("CliOptions", text);
}

// Qt's parser with the table's options, in the table's order.
struct Parser {
    QCommandLineParser parser;
    std::vector<QCommandLineOption> options;

    Parser()
    {
        parser.setApplicationDescription(translated(Description) + QStringLiteral("\n") + translated(SweepDescription));
        parser.addPositionalArgument(QStringLiteral("command"),
                                     QCoreApplication::translate("CliOptions", "ports, measure, analyze nebo tune"),
                                     QCoreApplication::translate("CliOptions", "PŘÍKAZ"));
        parser.addPositionalArgument(
            QStringLiteral("port"),
            QCoreApplication::translate("CliOptions",
                                        "measure: sériový port, jak se píše do „COM port:“; analyze, tune: soubor CSV"),
            QCoreApplication::translate("CliOptions", "[PORT|SOUBOR]"));
        for (const CliTable::OptionEntry &entry : CliTable::options()) {
            const QString description = translated(entry.description);
            if (!entry.valueName) {
                options.emplace_back(CliTable::names(entry), description);
            } else {
                options.emplace_back(CliTable::names(entry), description,
                                     entry.translatedValueName ? translated(entry.valueName)
                                                               : QString::fromLatin1(entry.valueName));
            }
        }
        for (const QCommandLineOption &option : options)
            parser.addOption(option);
    }
};

// "ports --json" asks for the list as JSON on standard output: a bare --json there means "-".
QStringList withBareJson(QStringList arguments)
{
    if (arguments.size() < 2 || arguments.at(1) != QLatin1String("ports"))
        return arguments;
    for (int i = 2; i < arguments.size(); ++i) {
        const bool last = i + 1 == arguments.size();
        if (arguments.at(i) == QLatin1String("--json")
            && (last
                || (arguments.at(i + 1).startsWith(QLatin1Char('-')) && arguments.at(i + 1) != QLatin1String("-"))))
            arguments[i] = QStringLiteral("--json=-");
    }
    return arguments;
}

// The verb and its one positional argument.
std::optional<QString> takeVerb(QStringList positional, CliOptions &options, const CliTable::VerbEntry *&verb)
{
    if (positional.isEmpty())
        return QCoreApplication::translate("CliOptions", "Chybí příkaz.");
    const QString name = positional.takeFirst();
    const auto &verbs = CliTable::verbs();
    const auto found = std::find_if(verbs.begin(), verbs.end(), [&](const CliTable::VerbEntry &entry) {
        return name == QLatin1String(entry.name);
    });
    if (found == verbs.end())
        return QCoreApplication::translate("CliOptions", "Neznámý příkaz: %1").arg(name);
    verb = &*found;
    options.command = found->command;
    const QString argument = QLatin1String(found->argument);
    if (argument == QLatin1String("port") || argument == QLatin1String("file")) {
        if (positional.isEmpty())
            return argument == QLatin1String("port") ? QCoreApplication::translate("CliOptions", "Chybí port.")
                                                     : QCoreApplication::translate("CliOptions", "Chybí soubor.");
        (argument == QLatin1String("port") ? options.port : options.file) = positional.takeFirst();
    }
    if (!positional.isEmpty())
        return QCoreApplication::translate("CliOptions", "Neznámý argument: %1").arg(positional.constFirst());
    return std::nullopt;
}

// Every option given is one the verb takes; measure takes the tuning's only with --tune.
std::optional<QString> checkTaken(const QCommandLineParser &parser, const CliTable::VerbEntry &verb)
{
    const auto &entries = CliTable::options();
    for (const QString &given : parser.optionNames()) {
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](const CliTable::OptionEntry &option) {
            return CliTable::names(option).contains(given);
        });
        if (entry == entries.end() || !(entry->verbs & verb.verb))
            return QCoreApplication::translate("CliOptions", "Příkaz %1 nebere volbu %2")
                .arg(QLatin1String(verb.name),
                     given.size() == 1 ? QStringLiteral("-") + given : QStringLiteral("--") + given);
    }
    return std::nullopt;
}

std::optional<QString> checkMeasure(const QCommandLineParser &parser, const Parser &command, const CliOptions &options)
{
    const auto &entries = CliTable::options();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QString flag = CliTable::flag(entries[i]);
        if (options.command == CliOptions::Command::Measure
            && (flag == QLatin1String("--a") || flag == QLatin1String("--b")) && !parser.isSet(command.options[i]))
            return QCoreApplication::translate("CliOptions", "Chybí volba %1.").arg(flag);
    }
    if (options.command == CliOptions::Command::Measure && options.settle && !options.from)
        return QCoreApplication::translate("CliOptions", "Volba --settle platí jen s --from.");
    if (options.command == CliOptions::Command::Sweep && options.levels.empty())
        return QCoreApplication::translate("CliOptions", "Chybí volba %1.").arg(QStringLiteral("--levels"));
    if (options.csvOutput == QLatin1String("-") && options.jsonOutput == QLatin1String("-"))
        return QCoreApplication::translate("CliOptions", "Na standardní výstup může jít jen jedno z -o a --json.");
    // --ms is the target of the robust rule's rows as well as of --robust.
    const bool robustRule = std::find(options.rules.begin(), options.rules.end(), TuningRule::Robust)
                         != options.rules.end();
    if (!options.robust) {
        for (const char *name : {"ms", "schedule"}) {
            if (parser.isSet(QLatin1String(name)) && !(robustRule && std::string_view(name) == "ms"))
                return QCoreApplication::translate("CliOptions", "Volba %1 platí jen s --robust.")
                    .arg(QStringLiteral("--") + QLatin1String(name));
        }
    }
    if (options.scheduleOutput == QLatin1String("-") && options.jsonOutput == QLatin1String("-"))
        return QCoreApplication::translate("CliOptions",
                                           "Na standardní výstup může jít jen jedno z --schedule a --json.");
    return std::nullopt;
}

// A limit on a row that is never computed would fail every run for nothing.
std::optional<QString> checkExpectations(const CliOptions &options)
{
    for (const Expectation &expectation : options.expectations) {
        if (!isTuningQuantity(expectation.quantity))
            continue;
        if (!options.tune)
            return QCoreApplication::translate("CliOptions",
                                               "Požadavek %1 potřebuje ladění: příkaz tune nebo volbu --tune.")
                .arg(expectation.text);
        if (std::find(options.motors.begin(), options.motors.end(), expectation.motor) == options.motors.end())
            return QCoreApplication::translate("CliOptions", "Požadavek %1 se týká motoru, který se neladí.")
                .arg(expectation.text);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> CliOptions::checkControllerPeriod() const
{
    // h = 0 is the continuous controller; a shorter one than the prediction takes would need
    // memory and time without bound.
    if (!controllerPeriod || *controllerPeriod == 0.0)
        return std::nullopt;
    const double samples = periodMs ? *controllerPeriod / *periodMs : *controllerPeriod;
    if (samples >= prediction::MinPeriod)
        return std::nullopt;
    return QCoreApplication::translate("CliOptions",
                                       "Hodnota --controller-period musí být 0 (spojitý regulátor) nebo aspoň %1 "
                                       "vzorku: %2")
        .arg(QLocale().toString(prediction::MinPeriod), controllerPeriodText);
}

namespace {

// Each option given, in the table's order, into the options; the tuning's only where tuned.
std::optional<QString> applyOptions(const QCommandLineParser &parser, const Parser &command, CliOptions &options)
{
    const auto &entries = CliTable::options();
    options.tune = options.command == CliOptions::Command::Tune || parser.isSet(QStringLiteral("tune"));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QCommandLineOption &option = command.options[i];
        if (!parser.isSet(option))
            continue;
        // A sweep picks its motors with --motor without tuning them.
        if (entries[i].tuningOnly && !options.tune && options.command != CliOptions::Command::Sweep)
            return QCoreApplication::translate("CliOptions", "Volba %1 platí jen s --tune.")
                .arg(CliTable::flag(entries[i]));
        const QStringList values = entries[i].valueName ? parser.values(option) : QStringList();
        if (auto error = entries[i].apply(values, CliTable::flag(entries[i]), options))
            return error;
    }
    return std::nullopt;
}

} // namespace

std::variant<CliOptions, QString> parseCliArguments(const QStringList &arguments)
{
    Parser command;
    QCommandLineParser &parser = command.parser;
    if (!parser.parse(withBareJson(arguments)))
        return parser.errorText();

    CliOptions options;
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version"))) {
        options.command = parser.isSet(QStringLiteral("help")) ? CliOptions::Command::Help
                                                               : CliOptions::Command::Version;
        return options;
    }
    const CliTable::VerbEntry *verb = nullptr;
    if (auto error = takeVerb(parser.positionalArguments(), options, verb))
        return *error;
    if (auto error = checkTaken(parser, *verb))
        return *error;
    if (auto error = applyOptions(parser, command, options))
        return *error;
    if (auto error = checkMeasure(parser, command, options))
        return *error;
    if (auto error = checkExpectations(options))
        return *error;
    if (auto error = options.checkControllerPeriod())
        return *error;
    return options;
}

std::optional<TuningRequest> CliOptions::tuningRequest() const
{
    if (!tune)
        return std::nullopt;
    const auto inSamples = [this](double value) { return periodMs ? value / *periodMs : value; };
    TuningRequest request{rules, controllers, motors, {}};
    request.options.period = controllerPeriod ? inSamples(*controllerPeriod) : 1.0;
    request.options.maxSensitivity = maxSensitivity;
    if (closedLoopTime)
        request.options.closedLoopTime = inSamples(*closedLoopTime);
    return request;
}

QString cliHelpText()
{
    return Parser().parser.helpText();
}

QString cliUsageText()
{
    return QCoreApplication::translate("CliOptions", "Použití: prechodovka-cli ports [--json [SOUBOR]]\n"
                                                     "         prechodovka-cli measure PORT --a N --b N [volby]\n"
                                                     "         prechodovka-cli analyze SOUBOR.csv [volby]\n"
                                                     "         prechodovka-cli tune SOUBOR.csv [volby]\n"
                                                     "         prechodovka-cli sweep PORT --levels L,L,… [volby]\n"
                                                     "Volby vypíše: prechodovka-cli --help\n");
}
