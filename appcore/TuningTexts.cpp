#include "appcore/TuningTexts.h"

#include "appcore/EnumTable.h"

#include <QLocale>
#include <QStringList>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// In the enumeration's order.
constexpr std::array<EnumRow<TuningRule>, TuningRuleCount> Rules{{
    {TuningRule::Simc, "simc", QT_TRANSLATE_NOOP("TuningTexts", "SIMC (Skogestad)")},
    {TuningRule::Amigo, "amigo", QT_TRANSLATE_NOOP("TuningTexts", "AMIGO (Åström–Hägglund)")},
    {TuningRule::Lambda, "lambda", QT_TRANSLATE_NOOP("TuningTexts", "Lambda (Dahlin)")},
    {TuningRule::Imc, "imc", QT_TRANSLATE_NOOP("TuningTexts", "IMC (Rivera, Morari, Skogestad)")},
    //: The Ziegler-Nichols rule from the step response (reaction curve).
    {TuningRule::ZieglerNichols, "zn",
     QT_TRANSLATE_NOOP("TuningTexts", "Ziegler–Nichols (přechodová charakteristika)")},
    {TuningRule::CohenCoon, "cohen-coon", QT_TRANSLATE_NOOP("TuningTexts", "Cohen–Coon")},
    //: Chien-Hrones-Reswick for the set-point response without overshoot.
    {TuningRule::ChrNoOvershoot, "chr0", QT_TRANSLATE_NOOP("TuningTexts", "Chien–Hrones–Reswick (0 %)")},
    //: Chien-Hrones-Reswick for the set-point response with 20 % overshoot.
    {TuningRule::Chr20, "chr20", QT_TRANSLATE_NOOP("TuningTexts", "Chien–Hrones–Reswick (20 %)")},
    //: The target-Ms design: %1 the largest maximum sensitivity it allows, e.g. 1,4.
    {TuningRule::Robust, "robust", QT_TRANSLATE_NOOP("TuningTexts", "Robustní (Ms ≤ %1)")},
}};
static_assert(coversInOrder(Rules, TuningRuleCount));

// A note's text for most rules; note() words NoModel and OutsideRange for the rules that differ.
constexpr std::array<EnumRow<TuningNote>, static_cast<std::size_t>(TuningNote::Count)> TuningNotes{{
    {TuningNote::NoModel, "no_model",
     QT_TRANSLATE_NOOP("TuningTexts", "Chybí model 1. řádu, ze kterého pravidlo vychází.")},
    {TuningNote::NoDeadTime, "no_dead_time",
     QT_TRANSLATE_NOOP("TuningTexts", "Bez dopravního zpoždění a periody regulátoru (θ = 0), kterým pravidlo dělí.")},
    {TuningNote::NoGain, "no_gain", QT_TRANSLATE_NOOP("TuningTexts", "Zesílení modelu je 0.")},
    {TuningNote::OutsideRange, "outside_range",
     QT_TRANSLATE_NOOP("TuningTexts", "θ/T leží mimo rozsah 0,1 až 1, pro který bylo pravidlo odvozeno.")},
    {TuningNote::OvershootingPlant, "overshooting_plant",
     QT_TRANSLATE_NOOP("TuningTexts",
                       "Soustava překmitá, ale pravidlo vychází z modelu 1. řádu, který to nevystihne.")},
    {TuningNote::BadClosedLoopTime, "bad_closed_loop_time",
     QT_TRANSLATE_NOOP("TuningTexts", "τc musí být nezáporné číslo.")},
    //: The input's step is unknown: gains are per unit step.
    {TuningNote::PerUnitStep, "per_unit_step",
     QT_TRANSLATE_NOOP("TuningTexts",
                       "Krok vstupu není znám: zesílení na jednotkový krok (změna výstupu brána jako krok).")},
    {TuningNote::ShortDeadTime, "short_dead_time",
     QT_TRANSLATE_NOOP("TuningTexts", "Dopravní zpoždění modelu je pod 0,05 vzorku: θ je jen polovina periody "
                                      "regulátoru, u spojitého regulátoru 0,05 vz.")},
    {TuningNote::NotForIntegrating, "not_for_integrating",
     QT_TRANSLATE_NOOP("TuningTexts",
                       "Soustava je integrační: pravidlo ani regulátor pro ni nemají tvar (jen SIMC PI).")},
    {TuningNote::NoPhaseCrossover, "no_phase_crossover",
     QT_TRANSLATE_NOOP("TuningTexts",
                       "Fáze modelu nikdy neklesne na −180°: integrační zesílení nemá mez, návrh není.")},
    {TuningNote::BadTarget, "bad_target", QT_TRANSLATE_NOOP("TuningTexts", "Cíl Ms musí být číslo větší než 1.")},
    {TuningNote::TargetNotMet, "target_not_met",
     QT_TRANSLATE_NOOP("TuningTexts", "Žádný stabilní regulátor nedrží cíl Ms.")},
}};
static_assert(coversInOrder(TuningNotes, static_cast<std::size_t>(TuningNote::Count)));

constexpr std::array<EnumRow<PredictionNote>, static_cast<std::size_t>(PredictionNote::Count)> PredictionNotes{{
    {PredictionNote::Unsettled, "unsettled",
     QT_TRANSLATE_NOOP("TuningTexts", "Odezva na žádanou hodnotu se neustálila: smyčka je nestabilní nebo kmitá.")},
    {PredictionNote::LoadUnsettled, "load_unsettled",
     QT_TRANSLATE_NOOP("TuningTexts", "Odezva na poruchu se neustálila.")},
    {PredictionNote::Unstable, "runaway",
     QT_TRANSLATE_NOOP("TuningTexts", "Předpověď se rozbíhá: smyčka je nestabilní.")},
}};
static_assert(coversInOrder(PredictionNotes, static_cast<std::size_t>(PredictionNote::Count)));

constexpr std::array<EnumRow<EvaluationNote>, static_cast<std::size_t>(EvaluationNote::Count)> EvaluationNotes{{
    {EvaluationNote::Unstable, "unstable",
     QT_TRANSLATE_NOOP("TuningTexts", "Nestabilní smyčka: Ms, překmit, ustálení ani IAE nemají smysl.")},
    {EvaluationNote::PoorRobustness, "poor_robustness",
     QT_TRANSLATE_NOOP("TuningTexts", "Malá robustnost: Ms > 2 nebo PM < 30°.")},
    {EvaluationNote::PeriodTooShort, "period_too_short",
     QT_TRANSLATE_NOOP("TuningTexts", "Perioda regulátoru je kratší než 0,001 vzorku: bez předpovědi.")},
}};
static_assert(coversInOrder(EvaluationNotes, static_cast<std::size_t>(EvaluationNote::Count)));

} // namespace

QString TuningTexts::ruleName(TuningRule rule, double maxSensitivity)
{
    const QString name = textOf("TuningTexts", Rules, rule);
    return rule == TuningRule::Robust ? name.arg(QLocale().toString(maxSensitivity, 'g', 3)) : name;
}

QString TuningTexts::ruleId(TuningRule rule)
{
    return idOf(Rules, rule);
}

std::optional<TuningRule> TuningTexts::ruleFromId(const QString &id)
{
    return valueOf(Rules, id.toStdString());
}

QString TuningTexts::controllerName(ControllerType controller)
{
    return controller == ControllerType::PI ? tr("PI") : tr("PID");
}

QString TuningTexts::header(Column column)
{
    switch (column) {
    case Kp:
        return tr("Kp");
    case Ti:
        return tr("Ti");
    case Td:
        return tr("Td");
    case Ms:
        return tr("Ms");
    case GainMargin:
        //: Gain margin.
        return tr("GM");
    case PhaseMargin:
        //: Phase margin.
        return tr("PM");
    case Overshoot:
        return tr("Překmit");
    case Settling:
        return tr("Ustálení");
    case Iae:
        return tr("IAE");
    case Notes:
        return tr("Poznámky");
    case ColumnCount:
        break;
    }
    return {};
}

QString TuningTexts::definition(Column column, std::optional<double> periodMs)
{
    switch (column) {
    case Kp:
        return tr("Zesílení regulátoru v ideálním tvaru Kp (1 + 1/(Ti s) + Td s / (1 + Td s / 10)), na dílek "
                  "žádané hodnoty motoru, když je krok vstupu znám.");
    case Ti:
        return periodMs ? tr("Integrační časová konstanta.") : tr("Integrační časová konstanta ve vzorcích (vz.).");
    case Td:
        return periodMs ? tr("Derivační časová konstanta (u PI žádná).")
                        : tr("Derivační časová konstanta ve vzorcích (u PI žádná).");
    case Ms:
        return tr("Největší citlivost max |1 / (1 + L(jω))|: čím menší, tím robustnější smyčka (obvykle 1,2 až 2).");
    case GainMargin:
        return tr("Amplitudová bezpečnost 1/|L(jω)| tam, kde fáze klesá přes −180°; ∞, když nikdy neklesne.");
    case PhaseMargin:
        return tr("Fázová bezpečnost 180° + arg L(jωc) na frekvenci řezu ωc, kde |L| = 1.");
    case Overshoot:
        return tr("Předpovězený překmit odezvy na skok žádané hodnoty, v % skoku.");
    case Settling:
        return tr("Předpovězená doba ustálení odezvy na skok žádané hodnoty do pásma 2 %.");
    case Iae:
        return periodMs ? tr("Integrál absolutní odchylky po skoku žádané hodnoty, v dílcích × ms.")
                        : tr("Integrál absolutní odchylky po skoku žádané hodnoty, v dílcích × vzorcích.");
    case Notes:
        return tr("Proč nastavení chybí nebo kde pravidlo platí jen omezeně.");
    case ColumnCount:
        break;
    }
    return {};
}

QString TuningTexts::note(TuningNote note, TuningRule rule, ControllerType controller)
{
    const bool pi = controller == ControllerType::PI;
    if (note == TuningNote::NoModel && rule == TuningRule::Robust)
        return tr("Chybí model, ze kterého návrh vychází.");
    if (note == TuningNote::NoModel && rule == TuningRule::Simc && !pi)
        return tr("Chybí model 2. řádu, ze kterého pravidlo vychází.");
    if (note == TuningNote::OutsideRange && rule == TuningRule::Robust)
        return targetRange();
    if (note == TuningNote::OutsideRange && rule == TuningRule::Imc)
        return pi ? tr("λ je menší než doporučených 1,7 θ.") : tr("λ je menší než doporučených 0,8 θ.");
    return textOf("TuningTexts", TuningNotes, note);
}

QString TuningTexts::noteId(TuningNote note)
{
    return idOf(TuningNotes, note);
}

QString TuningTexts::targetRange()
{
    const QLocale locale;
    //: %1 and %2 the range of Ms targets the robust design is offered for, 1,2 and 2,0.
    return tr("Cíl Ms leží mimo rozsah %1 až %2, pro který je návrh nabízen.")
        .arg(locale.toString(robust::MinMaxSensitivity, 'f', 1), locale.toString(robust::MaxMaxSensitivity, 'f', 1));
}

QString TuningTexts::note(PredictionNote note)
{
    return textOf("TuningTexts", PredictionNotes, note);
}

QString TuningTexts::noteId(PredictionNote note)
{
    return idOf(PredictionNotes, note);
}

QString TuningTexts::note(EvaluationNote note)
{
    return textOf("TuningTexts", EvaluationNotes, note);
}

QString TuningTexts::noteId(EvaluationNote note)
{
    return idOf(EvaluationNotes, note);
}

QStringList TuningTexts::notes(const TuningEvaluation &row)
{
    QStringList notes;
    for (TuningNote note : row.tuning.notes)
        notes << TuningTexts::note(note, row.tuning.rule, row.tuning.controller);
    for (EvaluationNote note : row.notes)
        notes << TuningTexts::note(note);
    if (row.prediction) {
        for (PredictionNote note : row.prediction->notes) {
            if (note == PredictionNote::Unsettled)
                //: %1 is the simulated time, e.g. "20 000 vz." or "2,00 s".
                notes << tr("Odezva na žádanou hodnotu se neustálila do %1.")
                             .arg(NumberFormat::modelTime(row.prediction->horizon, std::nullopt).text());
            else if (note != PredictionNote::Unstable || !row.unstable())
                notes << TuningTexts::note(note);
        }
        if (row.prediction->saturated)
            notes << tr("Výstup regulátoru naráží na mez 0 až 255.");
    }
    return notes;
}

NumberFormat::Shown TuningTexts::shown(const TuningEvaluation &row, Column column, std::optional<double> periodMs)
{
    using Unit = NumberFormat::Unit;
    const std::optional<PidGains> &gains = row.tuning.gains;
    const std::optional<LoopMargins> &margins = row.margins;
    switch (column) {
    case Kp:
        return NumberFormat::significant(gains ? gains->kp : NaN);
    case Ti:
        return NumberFormat::modelTime(gains ? gains->ti : NaN, periodMs);
    case Td:
        return NumberFormat::modelTime(gains && row.tuning.controller == ControllerType::PID ? gains->td : NaN,
                                       periodMs);
    case Ms:
        return {row.maxSensitivity().value_or(NaN), 2, Unit::None};
    case GainMargin:
        return {margins ? margins->gainMargin.value_or(std::numeric_limits<double>::infinity()) : NaN, 2, Unit::None};
    case PhaseMargin:
        return {margins && margins->phaseMargin ? degrees(*margins->phaseMargin) : NaN, 1, Unit::Degrees};
    case Overshoot:
        return {row.overshoot().value_or(NaN), 1, Unit::Percent};
    case Settling:
        return NumberFormat::modelTime(row.settlingTime().value_or(NaN), periodMs);
    case Iae:
        // Counts x ms with the period, as the JSON gives it; counts x samples without.
        return NumberFormat::significant(row.iae().value_or(NaN) * periodMs.value_or(1.0));
    case Notes:
    case ColumnCount:
        break;
    }
    return {NaN, 0, Unit::None};
}

QString TuningTexts::cell(const TuningEvaluation &row, Column column, std::optional<double> periodMs)
{
    if (column == Notes)
        return notes(row).join(QStringLiteral(" "));
    const NumberFormat::Shown value = shown(row, column, periodMs);
    if (column == GainMargin && std::isinf(value.value))
        return QStringLiteral("∞");
    return value.text();
}

QString TuningTexts::frequency(double radiansPerSample, std::optional<double> periodMs)
{
    if (!std::isfinite(radiansPerSample))
        return NumberFormat::Missing;
    if (periodMs)
        return NumberFormat::significant(radiansPerSample * 1000.0 / *periodMs, NumberFormat::Unit::RadiansPerSecond)
            .text();
    return NumberFormat::significant(radiansPerSample, NumberFormat::Unit::RadiansPerSample).text();
}

QString TuningTexts::margins(const std::optional<LoopMargins> &margins, std::optional<double> periodMs)
{
    if (!margins)
        return tr("Bez nastavení není smyčka.");
    QStringList parts;
    parts << (margins->crossover ? tr("ωc = %1").arg(frequency(*margins->crossover, periodMs))
                                 : tr("|L| nikde neprochází 1"));
    parts << (margins->gainMargin ? tr("GM = %1 na %2")
                                        .arg(NumberFormat::fixed(*margins->gainMargin, 2),
                                             frequency(*margins->phaseCrossover, periodMs))
                                  : tr("GM = ∞"));
    if (margins->phaseMargin)
        parts << tr("PM = %1°").arg(NumberFormat::fixed(degrees(*margins->phaseMargin), 1));
    // An unstable loop's |S| has no meaning as a robustness.
    parts << tr("Ms = %1").arg(margins->stable ? NumberFormat::fixed(margins->maxSensitivity, 2)
                                               : NumberFormat::Missing);
    return parts.join(QStringLiteral(" · "));
}

QString TuningTexts::fieldValue(double samples, std::optional<double> periodMs)
{
    const double value = periodMs ? samples * *periodMs : samples;
    if (!std::isfinite(value))
        return NumberFormat::Missing;
    // Three significant digits at least, no trailing zeros, no thousands' separator to trip the
    // field's own reading.
    const double magnitude = std::abs(value);
    const int decimals = magnitude >= 100.0 ? 0 : magnitude >= 10.0 ? 1 : magnitude >= 1.0 ? 2 : 3;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', decimals);
    if (decimals > 0) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(locale.decimalPoint()))
            text.chop(locale.decimalPoint().size());
    }
    return text;
}

std::optional<double> TuningTexts::parseFieldValue(const QString &text)
{
    QString trimmed = text.trimmed();
    trimmed.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0.0)
        return std::nullopt;
    return value;
}
