#include "cli/CliOptions.h"

#include "appcore/SamplePeriod.h"
#include "appcore/TuningTexts.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>

#include <cmath>
#include <limits>

namespace {

struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QCoreApplication::translate("CliOptions", "Vypíše tuto nápovědu a skončí.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QCoreApplication::translate("CliOptions", "Vypíše verzi programu a skončí.")};
    QCommandLineOption a{QStringLiteral("a"),
                         QCoreApplication::translate("CliOptions", "Žádaná hodnota motoru A, 0–255."),
                         QStringLiteral("N")};
    QCommandLineOption b{QStringLiteral("b"),
                         QCoreApplication::translate("CliOptions", "Žádaná hodnota motoru B, 0–255."),
                         QStringLiteral("N")};
    QCommandLineOption output{
        {QStringLiteral("o"), QStringLiteral("output")},
        QCoreApplication::translate("CliOptions",
                                    "Uloží dvojice vzorků jako CSV (jako „Uložit data…“); - je standardní výstup."),
        QCoreApplication::translate("CliOptions", "SOUBOR")};
    QCommandLineOption json{
        QStringLiteral("json"),
        QCoreApplication::translate("CliOptions", "Uloží měření, údaje a verdikty jako JSON; - je standardní výstup."),
        QCoreApplication::translate("CliOptions", "SOUBOR")};
    QCommandLineOption expect{
        QStringLiteral("expect"),
        QCoreApplication::translate(
            "CliOptions", "Požadavek na údaj, např. A.overshoot<=40, B.rise<35, A.final=100±2; lze opakovat."),
        QCoreApplication::translate("CliOptions", "VÝRAZ")};
    QCommandLineOption repeat{
        QStringLiteral("repeat"),
        QCoreApplication::translate("CliOptions", "Změří N-krát, každé měření posoudí (výchozí 1)."),
        QStringLiteral("N")};
    QCommandLineOption rest{
        QStringLiteral("rest"),
        QCoreApplication::translate("CliOptions",
                                    "Mezi opakovanými měřeními pošle Stop a čeká S sekund, než se motory zastaví "
                                    "(výchozí 2; 0: bez zastavení)."),
        QStringLiteral("S")};
    QCommandLineOption stop{QStringLiteral("stop"), QCoreApplication::translate("CliOptions", "Po měření pošle Stop.")};
    QCommandLineOption timeout{
        QStringLiteral("timeout"),
        QCoreApplication::translate("CliOptions", "Nejdéle tolik sekund čeká na odpověď řadiče (výchozí 5)."),
        QStringLiteral("S")};
    QCommandLineOption period{
        QStringLiteral("period"),
        QCoreApplication::translate(
            "CliOptions", "Perioda vzorkování v ms: časy v ms místo ve vzorcích (výchozí: jak je nastavena v okně)."),
        QStringLiteral("MS")};
    QCommandLineOption quiet{
        {QStringLiteral("q"), QStringLiteral("quiet")},
        QCoreApplication::translate("CliOptions", "Nevypíše tabulku; výsledek říká návratový kód.")};
    QCommandLineOption tune{
        QStringLiteral("tune"),
        QCoreApplication::translate(
            "CliOptions", "measure: z modelu navrhne regulátor jako „Ladění regulátoru…“ (jako příkaz tune).")};
    QCommandLineOption motor{QStringLiteral("motor"),
                             QCoreApplication::translate("CliOptions", "Ladí jen motor A nebo B (výchozí oba)."),
                             QStringLiteral("A|B")};
    QCommandLineOption rule{
        QStringLiteral("rule"),
        QCoreApplication::translate("CliOptions",
                                    "Pravidlo ladění: simc, amigo, lambda, imc, zn, cohen-coon, chr0, chr20 nebo all "
                                    "(výchozí simc); lze opakovat nebo oddělit čárkou."),
        QCoreApplication::translate("CliOptions", "PRAVIDLO")};
    QCommandLineOption controller{
        QStringLiteral("controller"),
        QCoreApplication::translate("CliOptions", "Regulátor pi nebo pid (výchozí oba, PI před PID)."),
        QStringLiteral("pi|pid")};
    QCommandLineOption closedLoopTime{
        QStringLiteral("tc"),
        QCoreApplication::translate("CliOptions",
                                    "Časová konstanta uzavřené smyčky τc (λ) pro SIMC, lambda a IMC (výchozí θ); "
                                    "v ms, je-li známa perioda vzorkování, jinak ve vzorcích."),
        QStringLiteral("T")};
    QCommandLineOption controllerPeriod{
        QStringLiteral("controller-period"),
        QCoreApplication::translate("CliOptions",
                                    "Perioda regulátoru h (výchozí jeden vzorek; 0: spojitý regulátor bez "
                                    "předpovědi); v ms, je-li známa perioda vzorkování, jinak ve vzorcích."),
        QStringLiteral("MS")};

    Parser()
    {
        parser.setApplicationDescription(QCoreApplication::translate(
            "CliOptions",
            "Měří přechodovou charakteristiku dvou motorů řadiče na sériové lince bez okna, pro zkušební\n"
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
            "vzorkování (--period nebo okno), jinak ve vzorcích. Popisuje je prechodovka-cli(1)."));
        parser.addPositionalArgument(QStringLiteral("command"),
                                     QCoreApplication::translate("CliOptions", "ports, measure, analyze nebo tune"),
                                     QCoreApplication::translate("CliOptions", "PŘÍKAZ"));
        parser.addPositionalArgument(
            QStringLiteral("port"),
            QCoreApplication::translate("CliOptions",
                                        "measure: sériový port, jak se píše do „COM port:“; analyze, tune: soubor CSV"),
            QCoreApplication::translate("CliOptions", "[PORT|SOUBOR]"));
        for (const QCommandLineOption *option :
             {&help, &version, &a, &b, &output, &json, &expect, &repeat, &rest, &stop, &timeout, &period, &quiet, &tune,
              &motor, &rule, &controller, &closedLoopTime, &controllerPeriod})
            parser.addOption(*option);
    }
};

std::optional<double> positiveNumber(const QString &text, double largest)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0.0 || value > largest)
        return std::nullopt;
    return value;
}

QString expectationError(const ExpectationError &error, const QString &text)
{
    switch (error.kind) {
    case ExpectationError::Kind::Malformed:
        return QCoreApplication::translate("CliOptions",
                                           "Nesrozumitelný požadavek: %1 (např. A.overshoot<=40 nebo A.final=100±2)")
            .arg(text);
    case ExpectationError::Kind::UnknownMotor:
        return QCoreApplication::translate("CliOptions", "Neznámý motor %1 v požadavku %2 (jen A nebo B)")
            .arg(error.part, text);
    case ExpectationError::Kind::UnknownQuantity: {
        QStringList names;
        for (const QuantityInfo &info : Quantities)
            names << QString::fromLatin1(info.name);
        return QCoreApplication::translate("CliOptions", "Neznámý údaj %1 v požadavku %2 (známé: %3)")
            .arg(error.part, text, names.join(QStringLiteral(", ")));
    }
    }
    return {};
}

QString flagName(const QCommandLineOption &option)
{
    const QString name = option.names().constFirst();
    return name.size() == 1 ? QStringLiteral("-") + name : QStringLiteral("--") + name;
}

// --rule, repeated or with commas: the rules in the order given, each once; "all" in theirs.
std::variant<std::vector<TuningRule>, QString> tuningRules(const QStringList &values)
{
    std::vector<TuningRule> rules;
    const auto add = [&rules](TuningRule rule) {
        if (std::find(rules.begin(), rules.end(), rule) == rules.end())
            rules.push_back(rule);
    };
    for (const QString &value : values) {
        for (const QString &part : value.split(QLatin1Char(','))) {
            const QString key = part.trimmed().toLower();
            if (key == QLatin1String("all")) {
                for (TuningRule rule : AllTuningRules)
                    add(rule);
            } else if (const auto rule = tuningRuleFromKey(key.toStdString())) {
                add(*rule);
            } else {
                QStringList keys;
                for (TuningRule known : AllTuningRules)
                    keys << QString::fromLatin1(tuningRuleKey(known));
                keys << QStringLiteral("all");
                return QCoreApplication::translate("CliOptions", "Neznámé pravidlo ladění %1 (známá: %2)")
                    .arg(part, keys.join(QStringLiteral(", ")));
            }
        }
    }
    return rules;
}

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

} // namespace

std::variant<CliOptions, QString> parseCliArguments(const QStringList &arguments)
{
    Parser command;
    QCommandLineParser &parser = command.parser;
    if (!parser.parse(withBareJson(arguments)))
        return parser.errorText();

    CliOptions options;
    if (parser.isSet(command.help)) {
        options.command = CliOptions::Command::Help;
        return options;
    }
    if (parser.isSet(command.version)) {
        options.command = CliOptions::Command::Version;
        return options;
    }

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return QCoreApplication::translate("CliOptions", "Chybí příkaz.");
    const QString name = positional.takeFirst();
    QList<const QCommandLineOption *> allowed{&command.quiet};
    if (name == QLatin1String("ports")) {
        options.command = CliOptions::Command::Ports;
        allowed << &command.json;
        if (!positional.isEmpty())
            return QCoreApplication::translate("CliOptions", "Neznámý argument: %1").arg(positional.constFirst());
    } else if (name == QLatin1String("measure")) {
        options.command = CliOptions::Command::Measure;
        allowed << &command.a << &command.b << &command.output << &command.json << &command.expect << &command.repeat
                << &command.rest << &command.stop << &command.timeout << &command.period << &command.tune
                << &command.motor << &command.rule << &command.controller << &command.closedLoopTime
                << &command.controllerPeriod;
        if (positional.isEmpty())
            return QCoreApplication::translate("CliOptions", "Chybí port.");
        options.port = positional.takeFirst();
        if (!positional.isEmpty())
            return QCoreApplication::translate("CliOptions", "Neznámý argument: %1").arg(positional.constFirst());
    } else if (name == QLatin1String("analyze") || name == QLatin1String("tune")) {
        options.command = name == QLatin1String("tune") ? CliOptions::Command::Tune : CliOptions::Command::Analyze;
        allowed << &command.json << &command.expect << &command.period;
        if (options.command == CliOptions::Command::Tune)
            allowed << &command.motor << &command.rule << &command.controller << &command.closedLoopTime
                    << &command.controllerPeriod;
        if (positional.isEmpty())
            return QCoreApplication::translate("CliOptions", "Chybí soubor.");
        options.file = positional.takeFirst();
        if (!positional.isEmpty())
            return QCoreApplication::translate("CliOptions", "Neznámý argument: %1").arg(positional.constFirst());
    } else {
        return QCoreApplication::translate("CliOptions", "Neznámý příkaz: %1").arg(name);
    }

    for (const QString &given : parser.optionNames()) {
        const bool known = std::any_of(allowed.begin(), allowed.end(), [&](const QCommandLineOption *option) {
            return option->names().contains(given);
        });
        if (!known)
            return QCoreApplication::translate("CliOptions", "Příkaz %1 nebere volbu %2")
                .arg(name, given.size() == 1 ? QStringLiteral("-") + given : QStringLiteral("--") + given);
    }
    options.quiet = parser.isSet(command.quiet);
    options.jsonOutput = parser.value(command.json);
    options.csvOutput = parser.value(command.output);
    // An empty name would write nothing and say nothing: a script's unset variable, most likely.
    for (const QCommandLineOption *option : {&command.json, &command.output}) {
        if (parser.isSet(*option) && parser.value(*option).isEmpty()) {
            const QString flag = option->names().constFirst();
            return QCoreApplication::translate("CliOptions",
                                               "Volba %1 chce název souboru, nebo - pro standardní výstup.")
                .arg(flag.size() == 1 ? QStringLiteral("-") + flag : QStringLiteral("--") + flag);
        }
    }
    if (options.command == CliOptions::Command::Ports)
        return options;

    if (options.command == CliOptions::Command::Measure) {
        // Every set-point is asked for: a script that forgot one must not drive a motor to 0.
        for (const auto &[option, target] :
             {std::pair{&command.a, &options.setpoints.a}, std::pair{&command.b, &options.setpoints.b}}) {
            const QString flag = QStringLiteral("--") + option->names().constFirst();
            if (!parser.isSet(*option))
                return QCoreApplication::translate("CliOptions", "Chybí volba %1.").arg(flag);
            bool ok = false;
            const int value = parser.value(*option).toInt(&ok);
            if (!ok || value < 0 || value > 255)
                return QCoreApplication::translate("CliOptions", "Hodnota %1 musí být celé číslo 0–255: %2")
                    .arg(flag, parser.value(*option));
            *target = static_cast<std::uint8_t>(value);
        }
    }

    if (options.csvOutput == QLatin1String("-") && options.jsonOutput == QLatin1String("-"))
        return QCoreApplication::translate("CliOptions", "Na standardní výstup může jít jen jedno z -o a --json.");

    options.tune = options.command == CliOptions::Command::Tune || parser.isSet(command.tune);
    for (const QCommandLineOption *option :
         {&command.motor, &command.rule, &command.controller, &command.closedLoopTime, &command.controllerPeriod}) {
        if (!options.tune && parser.isSet(*option))
            return QCoreApplication::translate("CliOptions", "Volba %1 platí jen s --tune.").arg(flagName(*option));
    }
    if (parser.isSet(command.rule)) {
        auto rules = tuningRules(parser.values(command.rule));
        if (const auto *error = std::get_if<QString>(&rules))
            return *error;
        options.rules = std::get<std::vector<TuningRule>>(std::move(rules));
    }
    if (parser.isSet(command.controller)) {
        const QString value = parser.value(command.controller).toLower();
        if (value == QLatin1String("pi"))
            options.controllers = {ControllerType::PI};
        else if (value == QLatin1String("pid"))
            options.controllers = {ControllerType::PID};
        else
            return QCoreApplication::translate("CliOptions", "Hodnota --controller musí být pi nebo pid: %1")
                .arg(parser.value(command.controller));
    }
    if (parser.isSet(command.motor)) {
        const QString value = parser.value(command.motor).toUpper();
        if (value == QLatin1String("A"))
            options.motors = {Motor::A};
        else if (value == QLatin1String("B"))
            options.motors = {Motor::B};
        else
            return QCoreApplication::translate("CliOptions", "Hodnota --motor musí být A nebo B: %1")
                .arg(parser.value(command.motor));
    }
    // The tuning window's fields' own rule: a non-negative number, either decimal mark.
    for (const auto &[option, target] : {std::pair{&command.closedLoopTime, &options.closedLoopTime},
                                         std::pair{&command.controllerPeriod, &options.controllerPeriod}}) {
        if (!parser.isSet(*option))
            continue;
        *target = TuningTexts::parseFieldValue(parser.value(*option));
        if (!*target)
            return QCoreApplication::translate("CliOptions", "Hodnota %1 musí být nezáporné číslo: %2")
                .arg(flagName(*option), parser.value(*option));
    }

    for (const QString &text : parser.values(command.expect)) {
        const auto parsed = parseExpectation(text);
        if (const auto *error = std::get_if<ExpectationError>(&parsed))
            return expectationError(*error, text);
        const Expectation &expectation = std::get<Expectation>(parsed);
        // A limit on a row that is never computed would fail every run for nothing.
        if (isTuningQuantity(expectation.quantity)) {
            if (!options.tune)
                return QCoreApplication::translate("CliOptions",
                                                   "Požadavek %1 potřebuje ladění: příkaz tune nebo volbu --tune.")
                    .arg(text);
            if (std::find(options.motors.begin(), options.motors.end(), expectation.motor) == options.motors.end())
                return QCoreApplication::translate("CliOptions", "Požadavek %1 se týká motoru, který se neladí.")
                    .arg(text);
        }
        options.expectations << expectation;
    }

    if (parser.isSet(command.repeat)) {
        bool ok = false;
        options.repeat = parser.value(command.repeat).toInt(&ok);
        if (!ok || options.repeat < 1 || options.repeat > 100000)
            return QCoreApplication::translate("CliOptions", "Hodnota --repeat musí být celé číslo 1–100000: %1")
                .arg(parser.value(command.repeat));
    }
    options.stop = parser.isSet(command.stop);
    if (parser.isSet(command.rest)) {
        bool ok = false;
        const double seconds = parser.value(command.rest).toDouble(&ok);
        if (!ok || !std::isfinite(seconds) || seconds < 0.0 || seconds > 3600.0)
            return QCoreApplication::translate("CliOptions", "Hodnota --rest musí být počet sekund 0–3600: %1")
                .arg(parser.value(command.rest));
        options.rest = std::chrono::milliseconds(std::llround(seconds * 1000.0));
    }
    if (parser.isSet(command.timeout)) {
        // A day at most: nothing waits forever, and the milliseconds stay in range.
        const auto seconds = positiveNumber(parser.value(command.timeout), 86400.0);
        if (!seconds)
            return QCoreApplication::translate("CliOptions", "Hodnota --timeout musí být kladný počet sekund: %1")
                .arg(parser.value(command.timeout));
        options.timeout = std::chrono::milliseconds(std::max<long long>(1, std::llround(*seconds * 1000.0)));
    }
    if (parser.isSet(command.period)) {
        options.periodMs = SamplePeriod::parse(parser.value(command.period));
        if (!options.periodMs)
            return QCoreApplication::translate("CliOptions", "Hodnota --period musí být kladný počet ms: %1")
                .arg(parser.value(command.period));
    }
    return options;
}

std::optional<TuningRequest> CliOptions::tuningRequest() const
{
    if (!tune)
        return std::nullopt;
    const auto inSamples = [this](double value) { return periodMs ? value / *periodMs : value; };
    TuningRequest request{rules, controllers, motors, {}};
    request.options.period = controllerPeriod ? inSamples(*controllerPeriod) : 1.0;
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
                                                     "Volby vypíše: prechodovka-cli --help\n");
}
