#include "cli/CliOptions.h"

#include "appcore/SamplePeriod.h"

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

    Parser()
    {
        parser.setApplicationDescription(QCoreApplication::translate(
            "CliOptions",
            "Měří přechodovou charakteristiku dvou motorů řadiče na sériové lince bez okna, pro zkušební\n"
            "stanice a CI. Příkazy:\n"
            "  ports [--json [SOUBOR]]              porty, které by nabídlo okno\n"
            "  measure PORT --a N --b N [volby]     jedno nebo více měření\n"
            "  analyze SOUBOR.csv [volby]           údaje, model a verdikty z uloženého měření\n"
            "Návratový kód: 0 požadavky splněny, 1 některý nesplněn, 2 chybné použití, 3 selhal port,\n"
            "řadič nebo soubor, 130 přerušeno (Ctrl+C; SIGTERM 143, SIGHUP 129); co se změřilo, zůstane\n"
            "uloženo. Údaje: initial, final, peak, rise, overshoot, settling, K, T, L, zeta, wn, rms;\n"
            "popisuje je prechodovka-cli(1)."));
        parser.addPositionalArgument(QStringLiteral("command"),
                                     QCoreApplication::translate("CliOptions", "ports, measure nebo analyze"),
                                     QCoreApplication::translate("CliOptions", "PŘÍKAZ"));
        parser.addPositionalArgument(
            QStringLiteral("port"),
            QCoreApplication::translate("CliOptions",
                                        "measure: sériový port, jak se píše do „COM port:“; analyze: soubor CSV"),
            QCoreApplication::translate("CliOptions", "[PORT|SOUBOR]"));
        for (const QCommandLineOption *option :
             {&help, &version, &a, &b, &output, &json, &expect, &repeat, &rest, &stop, &timeout, &period, &quiet})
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
                << &command.rest << &command.stop << &command.timeout << &command.period;
        if (positional.isEmpty())
            return QCoreApplication::translate("CliOptions", "Chybí port.");
        options.port = positional.takeFirst();
        if (!positional.isEmpty())
            return QCoreApplication::translate("CliOptions", "Neznámý argument: %1").arg(positional.constFirst());
    } else if (name == QLatin1String("analyze")) {
        options.command = CliOptions::Command::Analyze;
        allowed << &command.json << &command.expect << &command.period;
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

    for (const QString &text : parser.values(command.expect)) {
        const auto parsed = parseExpectation(text);
        if (const auto *error = std::get_if<ExpectationError>(&parsed))
            return expectationError(*error, text);
        options.expectations << std::get<Expectation>(parsed);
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

QString cliHelpText()
{
    return Parser().parser.helpText();
}

QString cliUsageText()
{
    return QCoreApplication::translate("CliOptions", "Použití: prechodovka-cli ports [--json [SOUBOR]]\n"
                                                     "         prechodovka-cli measure PORT --a N --b N [volby]\n"
                                                     "         prechodovka-cli analyze SOUBOR.csv [volby]\n"
                                                     "Volby vypíše: prechodovka-cli --help\n");
}
