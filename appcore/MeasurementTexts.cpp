#include "appcore/MeasurementTexts.h"

#include <QLocale>

#include <cmath>

namespace {

const QString Missing = QStringLiteral("–");

QString decimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return Missing;
    QString text = QLocale().toString(value, 'f', decimals);
    // -0.04 with one decimal would read "-0,0": no sign on a zero.
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        text = QLocale().toString(0.0, 'f', decimals);
    return text;
}

} // namespace

QString MeasurementTexts::progress(MeasurementProgress::Phase phase, int pairs, int pairsShown)
{
    using Phase = MeasurementProgress::Phase;
    switch (phase) {
    case Phase::Idle:
        return {};
    case Phase::Measuring:
        return tr("Měření… %1/%2").arg(pairs).arg(pairsShown);
    case Phase::Done:
        return tr("Hotovo");
    case Phase::NoAnswer:
        return tr("Řadič neodpovídá (%1/%2)").arg(pairs).arg(pairsShown);
    case Phase::Cancelled:
        return tr("Měření přerušeno (%1/%2)").arg(pairs).arg(pairsShown);
    case Phase::Untriggered:
        return tr("Záznamy bez spuštění");
    }
    return {};
}

QString MeasurementTexts::header(Column column)
{
    switch (column) {
    case Initial:
        return tr("Počátek");
    case Final:
        return tr("Konec");
    case Rise:
        return tr("Náběh");
    case Overshoot:
        return tr("Překmit");
    case Settling:
        return tr("Ustálení");
    case ColumnCount:
        break;
    }
    return {};
}

QString MeasurementTexts::definition(Column column)
{
    switch (column) {
    case Initial:
        return tr("Počáteční hodnota: první vykreslený vzorek.");
    case Final:
        return tr("Konečná hodnota: poslední vykreslený vzorek; skok je rozdíl konečné a počáteční hodnoty.");
    case Rise:
        return tr("Náběh: doba, za kterou odezva přejde od 10 % do 90 % skoku, ve vzorcích (vz.), "
                  "interpolovaná lineárně mezi vzorky.");
    case Overshoot:
        return tr("Překmit: o kolik % skoku odezva nejvýše přesáhne konečnou hodnotu (0 %, když ji nepřesáhne).");
    case Settling:
        return tr("Ustálení: čas od prvního vzorku, od kterého odezva zůstane v pásmu ±2 % skoku kolem konečné "
                  "hodnoty, ve vzorcích (vz.).");
    case ColumnCount:
        break;
    }
    return {};
}

QStringList MeasurementTexts::row(const StepFigures &figures, std::optional<double> periodMs)
{
    QStringList cells{level(figures.initialValue), level(figures.finalValue), Missing, Missing, Missing};
    if (const auto &shape = figures.shape) {
        cells[Rise] = samples(shape->riseTime, periodMs);
        cells[Overshoot] = percent(shape->overshoot);
        cells[Settling] = samples(shape->settlingTime, periodMs);
    }
    return cells;
}

QStringList MeasurementTexts::difference(const StepFigures &live, const StepFigures &reference)
{
    const auto signedText = [](double value, QString text) {
        if (value > 0 && std::isfinite(value))
            text.prepend(QLatin1Char('+'));
        return text;
    };
    const double initial = live.initialValue - reference.initialValue;
    const double final = live.finalValue - reference.finalValue;
    QStringList cells{signedText(initial, level(initial)), signedText(final, level(final)), Missing, Missing, Missing};
    if (live.shape && reference.shape) {
        const double rise = live.shape->riseTime - reference.shape->riseTime;
        const double overshoot = live.shape->overshoot - reference.shape->overshoot;
        const double settling = live.shape->settlingTime - reference.shape->settlingTime;
        cells[Rise] = signedText(rise, samples(rise));
        cells[Overshoot] = signedText(overshoot, percent(overshoot));
        cells[Settling] = signedText(settling, samples(settling));
    }
    return cells;
}

QString MeasurementTexts::level(double value)
{
    return decimal(value, std::isfinite(value) && value == std::floor(value) ? 0 : 1);
}

QString MeasurementTexts::samples(double value, std::optional<double> periodMs)
{
    if (!std::isfinite(value))
        return Missing;
    if (periodMs) {
        const double ms = value * *periodMs;
        if (std::abs(ms) >= 1000.0)
            return tr("%1 s").arg(decimal(ms / 1000.0, 2));
        return tr("%1 ms").arg(decimal(ms, std::abs(ms) < 100.0 ? 1 : 0));
    }
    //: "vz." abbreviates "vzorků", samples; %1 is the number
    return tr("%1 vz.").arg(decimal(value, 1));
}

QString MeasurementTexts::percent(double value)
{
    if (!std::isfinite(value))
        return Missing;
    return tr("%1 %").arg(decimal(value, 0));
}
