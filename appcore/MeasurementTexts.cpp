#include "appcore/MeasurementTexts.h"

#include "appcore/NumberFormat.h"

#include <cmath>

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
    QStringList cells{level(figures.initialValue), level(figures.finalValue), NumberFormat::Missing,
                      NumberFormat::Missing, NumberFormat::Missing};
    if (const auto &shape = figures.shape) {
        cells[Rise] = samples(shape->riseTime, periodMs);
        cells[Overshoot] = percent(shape->overshoot);
        cells[Settling] = samples(shape->settlingTime, periodMs);
    }
    return cells;
}

QStringList MeasurementTexts::difference(const StepFigures &live, const StepFigures &reference,
                                         std::optional<double> periodMs)
{
    QStringList cells{NumberFormat::withSign(NumberFormat::level(live.initialValue - reference.initialValue)),
                      NumberFormat::withSign(NumberFormat::level(live.finalValue - reference.finalValue)),
                      NumberFormat::Missing, NumberFormat::Missing, NumberFormat::Missing};
    if (live.shape && reference.shape) {
        cells[Rise] =
            NumberFormat::withSign(NumberFormat::time(live.shape->riseTime - reference.shape->riseTime, periodMs));
        cells[Overshoot] =
            NumberFormat::withSign(NumberFormat::percent(live.shape->overshoot - reference.shape->overshoot));
        cells[Settling] = NumberFormat::withSign(
            NumberFormat::time(live.shape->settlingTime - reference.shape->settlingTime, periodMs));
    }
    return cells;
}

QString MeasurementTexts::level(double value)
{
    return NumberFormat::level(value).text();
}

QString MeasurementTexts::samples(double value, std::optional<double> periodMs)
{
    return NumberFormat::time(value, periodMs).text();
}

QString MeasurementTexts::percent(double value)
{
    return NumberFormat::percent(value).text();
}
