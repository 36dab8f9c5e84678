#include "tuning/TuningRowCells.h"

#include <QLocale>

#include <cmath>

namespace {

bool isTime(TuningTexts::Column column)
{
    return column == TuningTexts::Ti || column == TuningTexts::Td || column == TuningTexts::Settling;
}

} // namespace

QString TuningRowCells::text(const TuningEvaluation &row, TuningTexts::Column column, std::optional<double> periodMs)
{
    return TuningTexts::cell(row, column, periodMs);
}

TuningRowCells::Warning TuningRowCells::warning(const TuningEvaluation &row)
{
    if (row.unstable())
        return Warning::Unstable;
    if (row.has(EvaluationNote::PoorRobustness))
        return Warning::PoorRobustness;
    return Warning::None;
}

QString TuningRowCells::warningText(Warning warning)
{
    switch (warning) {
    case Warning::None:
        break;
    case Warning::Unstable:
        return tr("Nestabilní smyčka: takto nastavený regulátor motor rozkmitá.");
    case Warning::PoorRobustness:
        return tr("Malá robustnost (Ms nad 2 nebo PM pod 30°): malá změna soustavy smyčku rozkmitá.");
    }
    return {};
}

QString TuningRowCells::copiedHeader(TuningTexts::Column column, std::optional<double> periodMs)
{
    QString unit;
    if (isTime(column))
        unit = periodMs ? QStringLiteral("ms") : tr("vz.");
    else if (column == TuningTexts::PhaseMargin)
        unit = QStringLiteral("°");
    else if (column == TuningTexts::Overshoot)
        unit = QStringLiteral("%");
    else if (column == TuningTexts::Iae)
        //: IAE's unit in the copied header: counts times milliseconds, or times samples, as its cells.
        unit = periodMs ? tr("dílky × ms") : tr("dílky × vz.");
    const QString name = TuningTexts::header(column);
    //: A copied column's header: %1 its name, %2 the unit of its numbers.
    return unit.isEmpty() ? name : tr("%1 (%2)").arg(name, unit);
}

QString TuningRowCells::copied(const TuningEvaluation &row, TuningTexts::Column column, std::optional<double> periodMs)
{
    if (column == TuningTexts::Notes)
        return text(row, column, periodMs);
    const NumberFormat::Shown shown = TuningTexts::shown(row, column, periodMs);
    if (std::isinf(shown.value))
        return QStringLiteral("∞");
    if (!std::isfinite(shown.value))
        return {};
    // A time shown in s goes in ms like the rest of its column, to the digits it was shown with.
    const int decimals = std::max(0, shown.decimals - static_cast<int>(std::lround(std::log10(shown.scale))));
    double value = shown.value * shown.scale;
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0.0;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}
