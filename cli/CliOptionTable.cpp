#include "cli/CliOptionTable.h"

#include "analysis/RobustDesign.h"
#include "appcore/NumberFormat.h"
#include "appcore/TuningTexts.h"
#include "cli/NumberArgument.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>

namespace CliTable {
namespace {

// A set-point: every one is asked for, so a script that forgot one does not drive a motor to 0.
std::optional<QString> setpoint(const QString &value, const QString &flag, std::uint8_t &target)
{
    const auto number = parseNumber(value, {0.0, 255.0, true, true});
    if (!number)
        return QCoreApplication::translate("CliOptions", "Hodnota %1 musí být celé číslo 0–255: %2").arg(flag, value);
    target = static_cast<std::uint8_t>(*number);
    return std::nullopt;
}

// An empty name would write nothing and say nothing: a script's unset variable, most likely.
std::optional<QString> outputName(const QString &value, const QString &flag, QString &target)
{
    if (value.isEmpty())
        return QCoreApplication::translate("CliOptions", "Volba %1 chce název souboru, nebo - pro standardní výstup.")
            .arg(flag);
    target = value;
    return std::nullopt;
}

// --rule, repeated or with commas: the rules in the order given, each once; "all" in theirs.
std::optional<QString> tuningRules(const QStringList &values, const QString &, CliOptions &options)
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
                std::for_each(AllTuningRules.begin(), AllTuningRules.end(), add);
            } else if (const auto rule = TuningTexts::ruleFromId(key)) {
                add(*rule);
            } else {
                QStringList keys;
                for (TuningRule known : AllTuningRules)
                    keys << TuningTexts::ruleId(known);
                keys << QStringLiteral("all");
                return QCoreApplication::translate("CliOptions", "Neznámé pravidlo ladění %1 (známá: %2)")
                    .arg(part, keys.join(QStringLiteral(", ")));
            }
        }
    }
    options.rules = std::move(rules);
    return std::nullopt;
}

std::optional<QString> controllers(const QStringList &values, const QString &, CliOptions &options)
{
    const QString value = values.constLast().toLower();
    if (value == QLatin1String("pi"))
        options.controllers = {ControllerType::PI};
    else if (value == QLatin1String("pid"))
        options.controllers = {ControllerType::PID};
    else
        return QCoreApplication::translate("CliOptions", "Hodnota --controller musí být pi nebo pid: %1")
            .arg(values.constLast());
    return std::nullopt;
}

std::optional<QString> motors(const QStringList &values, const QString &, CliOptions &options)
{
    const std::optional<Motor> motor = motorFromLetter(values.constLast().toStdString());
    if (!motor)
        return QCoreApplication::translate("CliOptions", "Hodnota --motor musí být A nebo B: %1")
            .arg(values.constLast());
    options.motors = {*motor};
    return std::nullopt;
}

// The tuning window's fields' rule: a non-negative number, in ms where the sample period is
// known, else in samples.
std::optional<QString> tuningTime(const QString &value, const QString &flag, std::optional<double> &target)
{
    target = parseNumber(value, {0.0, HUGE_VAL});
    if (!target)
        return QCoreApplication::translate("CliOptions", "Hodnota %1 musí být nezáporné číslo: %2").arg(flag, value);
    return std::nullopt;
}

std::optional<QString> expectations(const QStringList &values, const QString &, CliOptions &options)
{
    for (const QString &text : values) {
        const auto parsed = parseExpectation(text);
        if (const auto *error = std::get_if<ExpectationError>(&parsed)) {
            switch (error->kind) {
            case ExpectationError::Kind::Malformed:
                return QCoreApplication::translate(
                           "CliOptions", "Nesrozumitelný požadavek: %1 (např. A.overshoot<=40 nebo A.final=100±2)")
                    .arg(text);
            case ExpectationError::Kind::UnknownMotor:
                return QCoreApplication::translate("CliOptions", "Neznámý motor %1 v požadavku %2 (jen A nebo B)")
                    .arg(error->part, text);
            case ExpectationError::Kind::UnknownQuantity: {
                QStringList names;
                for (const QuantityInfo &info : Quantities)
                    names << QString::fromLatin1(info.name);
                return QCoreApplication::translate("CliOptions", "Neznámý údaj %1 v požadavku %2 (známé: %3)")
                    .arg(error->part, text, names.join(QStringLiteral(", ")));
            }
            }
        }
        options.expectations << std::get<Expectation>(parsed);
    }
    return std::nullopt;
}

std::optional<QString> repeat(const QStringList &values, const QString &, CliOptions &options)
{
    const auto count = parseNumber(values.constLast(), {1.0, 100000.0, true, true});
    if (!count)
        return QCoreApplication::translate("CliOptions", "Hodnota --repeat musí být celé číslo 1–100000: %1")
            .arg(values.constLast());
    options.repeat = static_cast<int>(*count);
    return std::nullopt;
}

std::optional<QString> rest(const QStringList &values, const QString &, CliOptions &options)
{
    const auto seconds = parseNumber(values.constLast(), {0.0, 3600.0});
    if (!seconds)
        return QCoreApplication::translate("CliOptions", "Hodnota --rest musí být počet sekund 0–3600: %1")
            .arg(values.constLast());
    options.rest = std::chrono::milliseconds(std::llround(*seconds * 1000.0));
    return std::nullopt;
}

std::optional<QString> from(const QStringList &values, const QString &, CliOptions &options)
{
    const QStringList parts = values.constLast().split(QLatin1Char(','));
    const auto a = parts.size() == 2 ? parseNumber(parts[0], {0.0, 255.0, true, true}) : std::nullopt;
    const auto b = parts.size() == 2 ? parseNumber(parts[1], {0.0, 255.0, true, true}) : std::nullopt;
    if (!a || !b)
        return QCoreApplication::translate("CliOptions",
                                           "Hodnota --from musí být dvojice A,B celých čísel 0–255, např. 0,0: %1")
            .arg(values.constLast());
    options.from = Setpoints{static_cast<std::uint8_t>(*a), static_cast<std::uint8_t>(*b)};
    return std::nullopt;
}

std::optional<QString> settle(const QStringList &values, const QString &, CliOptions &options)
{
    const auto seconds = parseNumber(values.constLast(), {0.0, 3600.0});
    if (!seconds)
        return QCoreApplication::translate("CliOptions", "Hodnota --settle musí být počet sekund 0–3600: %1")
            .arg(values.constLast());
    options.settle = std::chrono::milliseconds(std::llround(*seconds * 1000.0));
    return std::nullopt;
}

std::optional<QString> timeout(const QStringList &values, const QString &, CliOptions &options)
{
    // A day at most: nothing waits forever, and the milliseconds stay in range.
    const auto seconds = parseNumber(values.constLast(), {0.0, 86400.0, false});
    if (!seconds)
        return QCoreApplication::translate("CliOptions", "Hodnota --timeout musí být kladný počet sekund: %1")
            .arg(values.constLast());
    options.timeout = std::chrono::milliseconds(std::max<long long>(1, std::llround(*seconds * 1000.0)));
    return std::nullopt;
}

std::optional<QString> period(const QStringList &values, const QString &, CliOptions &options)
{
    // A microsecond to an hour: below it no controller samples, and a typo like 1e-9 is no period.
    options.periodMs = parseNumber(values.constLast(), {MinSamplePeriodMs, 3600.0 * 1000.0});
    if (!options.periodMs)
        return QCoreApplication::translate("CliOptions", "Hodnota --period musí být kladný počet ms: %1")
            .arg(values.constLast());
    return std::nullopt;
}

// --ms: the range the target-Ms design is offered for.
std::optional<QString> maxSensitivity(const QStringList &values, const QString &, CliOptions &options)
{
    const auto ms = parseNumber(values.constLast(), {robust::MinMaxSensitivity, robust::MaxMaxSensitivity});
    if (!ms)
        return QCoreApplication::translate("CliOptions", "Hodnota --ms musí být číslo %1–%2: %3")
            .arg(NumberFormat::fixed(robust::MinMaxSensitivity, 1), NumberFormat::fixed(robust::MaxMaxSensitivity, 1),
                 values.constLast());
    options.maxSensitivity = *ms;
    return std::nullopt;
}

constexpr std::size_t MaxSweepLevels = 256;

// --levels: two at least, each 0–255, no level twice in a row (a step without a change).
std::optional<QString> sweepLevels(const QStringList &values, const QString &, CliOptions &options)
{
    std::vector<int> levels;
    for (const QString &part : values.constLast().split(QLatin1Char(','))) {
        const auto level = parseNumber(part.trimmed(), {0.0, 255.0, true, true});
        if (!level || (!levels.empty() && levels.back() == static_cast<int>(*level)))
            return QCoreApplication::translate("CliOptions",
                                               "Hodnota --levels musí být celá čísla 0–255 oddělená čárkou, "
                                               "každé jiné než předchozí: %1")
                .arg(values.constLast());
        levels.push_back(static_cast<int>(*level));
    }
    if (levels.size() < 2)
        return QCoreApplication::translate("CliOptions", "Volba --levels chce aspoň dvě hodnoty: %1")
            .arg(values.constLast());
    // Up and down, 511 steps of about 1.4 kB: the file stays within what the reader takes (1 MiB).
    if (levels.size() > MaxSweepLevels)
        return QCoreApplication::translate("CliOptions", "Volba --levels bere nejvýše %1 hodnot.").arg(MaxSweepLevels);
    options.levels = std::move(levels);
    return std::nullopt;
}

constexpr unsigned Measuring = Measure;
constexpr unsigned Files = Analyze | Tune;
constexpr unsigned Tuning = Measure | Tune;

const std::array<VerbEntry, 5> Verbs{{
    {"ports", CliOptions::Command::Ports, Ports, ""},
    {"measure", CliOptions::Command::Measure, Measure, "port"},
    {"analyze", CliOptions::Command::Analyze, Analyze, "file"},
    {"tune", CliOptions::Command::Tune, Tune, "file"},
    {"sweep", CliOptions::Command::Sweep, Sweep, "port"},
}};

// In the order --help lists them. Help and version are answered before any verb.
const std::array<OptionEntry, 26> Options{{
    {"h", "help", QT_TRANSLATE_NOOP("CliOptions", "Vypíše tuto nápovědu a skončí."), nullptr, false, AnyVerb, false,
     [](const QStringList &, const QString &, CliOptions &o) -> std::optional<QString> {
         o.command = CliOptions::Command::Help;
         return std::nullopt;
     }},
    {"v", "version", QT_TRANSLATE_NOOP("CliOptions", "Vypíše verzi programu a skončí."), nullptr, false, AnyVerb, false,
     [](const QStringList &, const QString &, CliOptions &o) -> std::optional<QString> {
         o.command = CliOptions::Command::Version;
         return std::nullopt;
     }},
    {nullptr, "a", QT_TRANSLATE_NOOP("CliOptions", "Žádaná hodnota motoru A, 0–255."), "N", false, Measuring, false,
     [](const QStringList &v, const QString &flag, CliOptions &o) {
         return setpoint(v.constLast(), flag, o.setpoints.a);
     }},
    {nullptr, "b", QT_TRANSLATE_NOOP("CliOptions", "Žádaná hodnota motoru B, 0–255."), "N", false, Measuring, false,
     [](const QStringList &v, const QString &flag, CliOptions &o) {
         return setpoint(v.constLast(), flag, o.setpoints.b);
     }},
    {"o", "output",
     QT_TRANSLATE_NOOP("CliOptions", "Uloží dvojice vzorků jako CSV (jako „Uložit data…“); - je standardní výstup."),
     QT_TRANSLATE_NOOP("CliOptions", "SOUBOR"), true, Measuring | Sweep, false,
     [](const QStringList &v, const QString &flag, CliOptions &o) {
         return outputName(v.constLast(), flag, o.csvOutput);
     }},
    {nullptr, "json",
     QT_TRANSLATE_NOOP("CliOptions", "Uloží měření, údaje a verdikty jako JSON; - je standardní výstup."),
     QT_TRANSLATE_NOOP("CliOptions", "SOUBOR"), true, Ports | Measuring | Files | Sweep, false,
     [](const QStringList &v, const QString &flag, CliOptions &o) {
         return outputName(v.constLast(), flag, o.jsonOutput);
     }},
    {nullptr, "expect",
     QT_TRANSLATE_NOOP("CliOptions",
                       "Požadavek na údaj, např. A.overshoot<=40, B.rise<35, A.final=100±2; lze opakovat."),
     QT_TRANSLATE_NOOP("CliOptions", "VÝRAZ"), true, Measuring | Files, false, expectations},
    {nullptr, "repeat", QT_TRANSLATE_NOOP("CliOptions", "Změří N-krát, každé měření posoudí (výchozí 1)."), "N", false,
     Measuring, false, repeat},
    {nullptr, "rest",
     QT_TRANSLATE_NOOP("CliOptions", "Mezi opakovanými měřeními pošle Stop a čeká S sekund, než se motory zastaví "
                                     "(výchozí 2; 0: bez zastavení)."),
     "S", false, Measuring, false, rest},
    {nullptr, "from",
     QT_TRANSLATE_NOOP("CliOptions", "Žádané hodnoty A,B, ze kterých skok vychází: pošle je, použije a počká, "
                                     "než se motory ustálí (--settle); pak teprve měří skok na -a a -b."),
     "A,B", false, Measuring, false, from},
    {nullptr, "settle",
     QT_TRANSLATE_NOOP("CliOptions", "S --from: kolik sekund se motory ustalují před skokem (výchozí jako --rest); "
                                     "sweep: kolik sekund čeká po každém kroku, než pošle další (výchozí 1)."),
     "S", false, Measuring | Sweep, false, settle},
    {nullptr, "stop", QT_TRANSLATE_NOOP("CliOptions", "Po měření pošle Stop."), nullptr, false, Measuring, false,
     [](const QStringList &, const QString &, CliOptions &o) -> std::optional<QString> {
         o.stop = true;
         return std::nullopt;
     }},
    {nullptr, "timeout", QT_TRANSLATE_NOOP("CliOptions", "Nejdéle tolik sekund čeká na odpověď řadiče (výchozí 5)."),
     "S", false, Measuring | Sweep, false, timeout},
    {nullptr, "period",
     QT_TRANSLATE_NOOP("CliOptions",
                       "Perioda vzorkování v ms: časy v ms místo ve vzorcích (výchozí: jak ji udává soubor, jinak "
                       "ve vzorcích)."),
     "MS", false, Measuring | Files | Sweep, false, period},
    {"q", "quiet", QT_TRANSLATE_NOOP("CliOptions", "Nevypíše tabulku; výsledek říká návratový kód."), nullptr, false,
     AnyVerb, false,
     [](const QStringList &, const QString &, CliOptions &o) -> std::optional<QString> {
         o.quiet = true;
         return std::nullopt;
     }},
    {nullptr, "tune",
     QT_TRANSLATE_NOOP("CliOptions",
                       "measure: z modelu navrhne regulátor jako „Ladění regulátoru…“ (jako příkaz tune)."),
     nullptr, false, Measuring, false,
     [](const QStringList &, const QString &, CliOptions &o) -> std::optional<QString> {
         o.tune = true;
         return std::nullopt;
     }},
    {nullptr, "motor", QT_TRANSLATE_NOOP("CliOptions", "Ladí jen motor A nebo B (výchozí oba)."), "A|B", false,
     Tuning | Sweep, true, motors},
    {nullptr, "rule",
     QT_TRANSLATE_NOOP("CliOptions", "Pravidlo ladění: robust, simc, amigo, lambda, imc, zn, cohen-coon, chr0, chr20 "
                                     "nebo all (výchozí simc); lze opakovat nebo oddělit čárkou."),
     QT_TRANSLATE_NOOP("CliOptions", "PRAVIDLO"), true, Tuning, true, tuningRules},
    {nullptr, "controller", QT_TRANSLATE_NOOP("CliOptions", "Regulátor pi nebo pid (výchozí oba, PI před PID)."),
     "pi|pid", false, Tuning, true, controllers},
    {nullptr, "tc",
     QT_TRANSLATE_NOOP("CliOptions", "Časová konstanta uzavřené smyčky τc (λ) pro SIMC, lambda a IMC (výchozí θ); "
                                     "v ms, je-li známa perioda vzorkování, jinak ve vzorcích."),
     "T", false, Tuning, true,
     [](const QStringList &v, const QString &flag, CliOptions &o) {
         return tuningTime(v.constLast(), flag, o.closedLoopTime);
     }},
    {nullptr, "controller-period",
     QT_TRANSLATE_NOOP("CliOptions", "Perioda regulátoru h (výchozí jeden vzorek; 0: spojitý regulátor bez "
                                     "předpovědi); v ms, je-li známa perioda vzorkování, jinak ve vzorcích."),
     "MS", false, Tuning, true,
     [](const QStringList &v, const QString &flag, CliOptions &o) {
         o.controllerPeriodText = v.constLast();
         return tuningTime(v.constLast(), flag, o.controllerPeriod);
     }},
    {nullptr, "robust",
     QT_TRANSLATE_NOOP("CliOptions", "tune: jeden regulátor s Ms ≤ --ms na modelu každého kroku (souboru ze sweep), "
                                     "vlastní SIMC každého kroku s jeho Ms na ostatních a rozvrh zesílení."),
     nullptr, false, Tune, true,
     [](const QStringList &, const QString &, CliOptions &o) -> std::optional<QString> {
         o.robust = true;
         return std::nullopt;
     }},
    {nullptr, "ms",
     QT_TRANSLATE_NOOP("CliOptions", "S --robust nebo --rule robust: nejvyšší citlivost Ms, 1,2–2,0 (výchozí 1,4)."),
     "M", false, Tune, true, maxSensitivity},
    {nullptr, "schedule",
     QT_TRANSLATE_NOOP("CliOptions", "S --robust: uloží rozvrh zesílení jako CSV, nebo JSON, končí-li název .json; "
                                     "- je standardní výstup."),
     QT_TRANSLATE_NOOP("CliOptions", "SOUBOR"), true, Tune, true,
     [](const QStringList &v, const QString &flag, CliOptions &o) {
         return outputName(v.constLast(), flag, o.scheduleOutput);
     }},
    {nullptr, "levels",
     QT_TRANSLATE_NOOP("CliOptions", "sweep: žádané hodnoty 0–255 oddělené čárkou, na které krokuje jednu po druhé, "
                                     "např. 50,90,130,170,210; s --motor jen jeden motor, druhý drží na 0."),
     QT_TRANSLATE_NOOP("CliOptions", "SEZNAM"), true, Sweep, false, sweepLevels},
    {nullptr, "down", QT_TRANSLATE_NOOP("CliOptions", "sweep: po poslední hodnotě krokuje po týchž zpět dolů."),
     nullptr, false, Sweep, false,
     [](const QStringList &, const QString &, CliOptions &o) -> std::optional<QString> {
         o.down = true;
         return std::nullopt;
     }},
}};

} // namespace

std::span<const VerbEntry> verbs()
{
    return Verbs;
}

std::span<const OptionEntry> options()
{
    return Options;
}

QStringList names(const OptionEntry &option)
{
    QStringList list;
    for (const char *name : {option.shortName, option.longName}) {
        if (name)
            list << QString::fromLatin1(name);
    }
    return list;
}

QString flag(const OptionEntry &option)
{
    return option.shortName ? QStringLiteral("-") + QLatin1String(option.shortName)
                            : QStringLiteral("--") + QLatin1String(option.longName);
}

} // namespace CliTable
