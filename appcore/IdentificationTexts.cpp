#include "appcore/IdentificationTexts.h"

#include "appcore/EnumTable.h"
#include "appcore/NumberFormat.h"

#include <QLocale>

#include <array>

#include <cmath>

namespace {

const QChar Minus(0x2212);

QString significant(double value, int minDecimals = 0)
{
    return NumberFormat::significant(value, NumberFormat::Unit::None, minDecimals).text();
}

// Seconds for the transfer function, samples without the period.
double inTimeUnit(double samples, std::optional<double> periodMs)
{
    return periodMs ? samples * *periodMs / 1000.0 : samples;
}

// Counts as they come; a gain per set-point with two decimals at least.
QString gainText(double gain, double inputStep)
{
    return significant(gain / inputStep, inputStep == 1.0 ? 0 : 2);
}

// In the enumeration's order.
constexpr std::array<EnumRow<IdentificationMethod>, IdentificationMethodCount> Methods{{
    //: Least-squares fit of a first-order model with dead time.
    {IdentificationMethod::FirstOrderFit, "first_order_fit",
     QT_TRANSLATE_NOOP("IdentificationTexts", "MNČ: 1. řád se zpožděním")},
    //: Least-squares fit of a second-order model with dead time.
    {IdentificationMethod::SecondOrderFit, "second_order_fit",
     QT_TRANSLATE_NOOP("IdentificationTexts", "MNČ: 2. řád se zpožděním")},
    {IdentificationMethod::Smith, "smith", QT_TRANSLATE_NOOP("IdentificationTexts", "Smith (28,3 %, 63,2 %)")},
    {IdentificationMethod::SundaresanKrishnaswamy, "sundaresan_krishnaswamy",
     QT_TRANSLATE_NOOP("IdentificationTexts", "Sundaresan–Krishnaswamy (35,3 %, 85,3 %)")},
    {IdentificationMethod::Broida, "broida", QT_TRANSLATE_NOOP("IdentificationTexts", "Broida (28 %, 40 %)")},
    {IdentificationMethod::Kupfmuller, "kupfmuller", QT_TRANSLATE_NOOP("IdentificationTexts", "Küpfmüller (Tu, Tg)")},
    {IdentificationMethod::Strejc, "strejc", QT_TRANSLATE_NOOP("IdentificationTexts", "Strejc")},
    {IdentificationMethod::OvershootPeak, "overshoot_peak",
     QT_TRANSLATE_NOOP("IdentificationTexts", "Překmit a doba vrcholu")},
}};

constexpr std::array<EnumRow<ProcessModel::Kind>, 3> Models{{
    {ProcessModel::Kind::FirstOrder, "first_order", QT_TRANSLATE_NOOP("IdentificationTexts", "1. řád")},
    {ProcessModel::Kind::SecondOrder, "second_order", QT_TRANSLATE_NOOP("IdentificationTexts", "2. řád")},
    //: The integrating model K·e^(−Ls)/s in the command line's table of models.
    {ProcessModel::Kind::Integrating, "integrating", QT_TRANSLATE_NOOP("IdentificationTexts", "integrační")},
}};

constexpr std::array<EnumRow<IdentificationNote>, 12> Notes{{
    {IdentificationNote::StepTooSmall, "step_too_small",
     QT_TRANSLATE_NOOP("IdentificationTexts", "Skok je menší než 2 dílky: křivku nelze identifikovat.")},
    {IdentificationNote::TooFewSamples, "too_few_samples",
     QT_TRANSLATE_NOOP("IdentificationTexts", "Příliš málo vzorků pro proložení modelu.")},
    {IdentificationNote::Clipped, "clipped",
     QT_TRANSLATE_NOOP("IdentificationTexts",
                       "Křivka dosahuje meze 0 nebo 255: může být oříznutá a hodnoty zkreslené.")},
    {IdentificationNote::Unsettled, "unsettled",
     QT_TRANSLATE_NOOP("IdentificationTexts",
                       "Křivka se do konce neustálila: poslední desetina se mění o více než 2 % skoku.")},
    {IdentificationNote::BroidaOutOfRange, "broida_out_of_range",
     QT_TRANSLATE_NOOP("IdentificationTexts", "Broida: L/T je 0,25 nebo více, mimo rozsah platnosti metody.")},
    {IdentificationNote::DeadTimeClipped, "dead_time_clipped",
     QT_TRANSLATE_NOOP("IdentificationTexts",
                       "Některá metoda dala záporné dopravní zpoždění: odezva nemůže začít před skokem, "
                       "uvedeno je 0.")},
    {IdentificationNote::FitAtBound, "fit_at_bound",
     QT_TRANSLATE_NOOP("IdentificationTexts",
                       "Proložení skončilo na mezi parametru: hodnota, která je jen mezí, je vynechána (–).")},
    {IdentificationNote::Integrating, "integrating",
     QT_TRANSLATE_NOOP("IdentificationTexts",
                       "Křivka je rampa: zvolen integrační model K·e^(−Ls)/s, K je přírůstek za jednotku času.")},
    {IdentificationNote::FasterThanSampling, "faster_than_sampling",
     QT_TRANSLATE_NOOP("IdentificationTexts",
                       "Soustava je rychlejší než vzorkování: z 10 % na 90 % skoku dojde za jeden vzorek, "
                       "její časové konstanty nejsou vidět.")},
    {IdentificationNote::MovingAtTrigger, "moving_at_trigger",
     QT_TRANSLATE_NOOP("IdentificationTexts",
                       "Křivka se při spuštění ještě pohybovala (nejdřív jde proti směru skoku): zesílení a "
                       "časy jsou zkreslené.")},
    {IdentificationNote::NotFromRest, "not_from_rest",
     QT_TRANSLATE_NOOP("IdentificationTexts",
                       "Křivka nezačíná z klidu: motor po zastavení ještě nedoběhl, změřený skok je menší než "
                       "poslaný.")},
    // The same id as the motion against the step: one thing for a script, two for the operator.
    {IdentificationNote::MovingWithStep, "moving_at_trigger",
     QT_TRANSLATE_NOOP("IdentificationTexts",
                       "Křivka se při spuštění ještě pohybovala (ve směru skoku ještě před odezvou): zesílení a "
                       "časy jsou zkreslené.")},
}};

} // namespace

QString IdentificationTexts::methodName(IdentificationMethod method)
{
    return textOf("IdentificationTexts", Methods, method);
}

QString IdentificationTexts::methodId(IdentificationMethod method)
{
    return idOf(Methods, method);
}

QString IdentificationTexts::modelName(ProcessModel::Kind kind)
{
    return textOf("IdentificationTexts", Models, kind);
}

QString IdentificationTexts::modelId(ProcessModel::Kind kind)
{
    return idOf(Models, kind);
}

QString IdentificationTexts::note(IdentificationNote note)
{
    return textOf("IdentificationTexts", Notes, note);
}

QString IdentificationTexts::noteId(IdentificationNote note)
{
    return idOf(Notes, note);
}

QString IdentificationTexts::header(Column column)
{
    switch (column) {
    case Gain:
        return tr("K");
    case TimeConstant:
        return tr("T");
    case DeadTime:
        return tr("L");
    case Order:
        return tr("n");
    case Damping:
        return tr("ζ");
    case NaturalFrequency:
        return tr("ωn");
    case Rms:
        return tr("RMS");
    case ColumnCount:
        break;
    }
    return {};
}

QString IdentificationTexts::definition(Column column, std::optional<double> periodMs)
{
    switch (column) {
    case Gain:
        return tr("Zesílení: změna výstupu na jednotku změny žádané hodnoty, když měření začíná z klidu po "
                  "spuštění; jinak skok výstupu v dílcích.");
    case TimeConstant:
        return periodMs ? tr("Časová konstanta.") : tr("Časová konstanta ve vzorcích (vz.).");
    case DeadTime:
        return periodMs ? tr("Dopravní zpoždění (u Küpfmüllera Tu, u Strejce zpoždění navíc).")
                        : tr("Dopravní zpoždění ve vzorcích (u Küpfmüllera Tu, u Strejce zpoždění navíc).");
    case Order:
        return tr("Řád: počet stejných setrvačností podle Strejcovy tabulky.");
    case Damping:
        return tr("Poměrné tlumení.");
    case NaturalFrequency:
        return periodMs ? tr("Vlastní frekvence netlumených kmitů v rad/s.")
                        : tr("Vlastní frekvence netlumených kmitů v radiánech na vzorek.");
    case Rms:
        return tr("Střední kvadratická odchylka modelu metody od změřené křivky, v dílcích.");
    case ColumnCount:
        break;
    }
    return {};
}

QString IdentificationTexts::time(double samples, std::optional<double> periodMs)
{
    return NumberFormat::modelTime(samples, periodMs).text();
}

QString IdentificationTexts::cell(const MethodValues &values, Column column, std::optional<double> periodMs,
                                  double inputStep)
{
    auto value = [](const std::optional<double> &v) { return v && std::isfinite(*v); };
    switch (column) {
    case Gain:
        return value(values.gain) ? gainText(*values.gain, inputStep) : NumberFormat::Missing;
    case TimeConstant:
        return value(values.timeConstant) ? time(*values.timeConstant, periodMs) : NumberFormat::Missing;
    case DeadTime:
        return value(values.deadTime) ? time(*values.deadTime, periodMs) : NumberFormat::Missing;
    case Order:
        return value(values.order) ? QLocale().toString(static_cast<int>(std::lround(*values.order)))
                                   : NumberFormat::Missing;
    case Damping:
        return value(values.damping) ? NumberFormat::fixed(*values.damping, 3) : NumberFormat::Missing;
    case NaturalFrequency:
        if (!value(values.naturalFrequency))
            return NumberFormat::Missing;
        if (periodMs)
            return NumberFormat::significant(*values.naturalFrequency / (*periodMs / 1000.0),
                                             NumberFormat::Unit::RadiansPerSecond)
                .text();
        return NumberFormat::significant(*values.naturalFrequency, NumberFormat::Unit::RadiansPerSample).text();
    case Rms:
        return value(values.rms) ? NumberFormat::fixed(*values.rms, 2) : NumberFormat::Missing;
    case ColumnCount:
        break;
    }
    return NumberFormat::Missing;
}

QString IdentificationTexts::transferFunction(const std::optional<ProcessModel> &model, const QString &motor,
                                              std::optional<double> periodMs, double inputStep)
{
    if (!model)
        return NumberFormat::Missing;
    // An integrating model's K is per sample: per second with the period.
    const bool integrating = model->kind == ProcessModel::Kind::Integrating;
    const QString gain = gainText(integrating ? model->gain / inTimeUnit(1.0, periodMs) : model->gain, inputStep);
    QString numerator = gain;
    // A dead time under a hundredth of a sample is none.
    if (model->deadTime >= 0.01)
        numerator +=
            QStringLiteral("·e^(%1%2 s)").arg(QString(Minus), significant(inTimeUnit(model->deadTime, periodMs)));
    QString denominator;
    if (integrating) {
        denominator = QStringLiteral("s");
    } else if (model->kind == ProcessModel::Kind::FirstOrder) {
        denominator = QStringLiteral("(%1 s + 1)").arg(significant(inTimeUnit(model->timeConstant, periodMs)));
    } else {
        // In time constants: s²/ωn² + 2ζ s/ωn + 1.
        const double w = model->naturalFrequency / inTimeUnit(1.0, periodMs);
        denominator =
            QStringLiteral("(%1 s² + %2 s + 1)").arg(significant(1.0 / (w * w)), significant(2.0 * model->damping / w));
    }
    //: The model as a transfer function: %1 the motor (A, B), %2 its numerator, %3 its denominator.
    QString text = tr("G_%1(s) = %2 / %3").arg(motor, numerator, denominator);
    return text + QLatin1Char(' ') + (periodMs ? tr("(čas v s)") : tr("(čas ve vzorcích)"));
}

QString IdentificationTexts::level(double value)
{
    return NumberFormat::fixed(value, 1);
}

QString IdentificationTexts::cursorTitle(int sample, std::optional<double> periodMs)
{
    if (!periodMs)
        return tr("Vzorek %1").arg(sample);
    //: The pointer's sample: %1 its index, %2 its time.
    return tr("Vzorek %1 (%2)").arg(sample).arg(time(sample, periodMs));
}
