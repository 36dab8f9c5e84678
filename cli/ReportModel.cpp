/*
 * Formats each value the way the window shows it and maps identification enumerations to the ids
 * the JSON uses. shown picks a format by the quantity's unit, switching times to ms when a sample
 * period is given, while tuning quantities take the first tuning row's cell. The three Code
 * functions forward to IdentificationTexts.
 */
#include "cli/ReportModel.h"

#include "appcore/IdentificationTexts.h"
#include "appcore/TuningTexts.h"

#include <cmath>
#include <limits>

namespace ReportModel {
namespace {

TuningTexts::Column tuningColumn(Quantity quantity)
{
    switch (quantity) {
    case Quantity::Ti:
        return TuningTexts::Ti;
    case Quantity::Td:
        return TuningTexts::Td;
    case Quantity::MaxSensitivity:
        return TuningTexts::Ms;
    case Quantity::GainMargin:
        return TuningTexts::GainMargin;
    case Quantity::PhaseMargin:
        return TuningTexts::PhaseMargin;
    // Every quantity not listed, Kp among them, reads the Kp column.
    default:
        return TuningTexts::Kp;
    }
}

} // namespace

NumberFormat::Shown shown(const MeasuredValues &values, Motor motor, Quantity quantity, std::optional<double> periodMs)
{
    using Unit = NumberFormat::Unit;
    if (isTuningQuantity(quantity)) {
        const auto &rows = values.tunings(motor);
        // No tuning rows gives NaN, which the table shows as "–" and judgedValue in Report.cpp
        // reads as no value.
        if (!rows || rows->empty())
            return {std::numeric_limits<double>::quiet_NaN(), 0, Unit::None};
        return TuningTexts::shown(rows->front(), tuningColumn(quantity), periodMs);
    }
    const std::optional<double> value = values.value(motor, quantity);
    // An absent value becomes NaN and goes through the same formatting.
    const double v = value ? *value : std::numeric_limits<double>::quiet_NaN();
    switch (quantityInfo(quantity).unit) {
    case QuantityInfo::Unit::Time:
        // The step's own times take the read-out's format; every other time is a model time and
        // takes the model format.
        if (quantity == Quantity::Rise || quantity == Quantity::Settling)
            return periodMs ? NumberFormat::milliseconds(v) : NumberFormat::time(v, std::nullopt);
        return periodMs ? NumberFormat::modelMilliseconds(v) : NumberFormat::modelTime(v, std::nullopt);
    case QuantityInfo::Unit::Percent:
        return NumberFormat::percent(v);
    case QuantityInfo::Unit::Ratio:
        return {v, 3, Unit::None};
    case QuantityInfo::Unit::Degrees:
        return {v, 1, Unit::Degrees};
    case QuantityInfo::Unit::PerTime:
        // Per ms the values are small: four decimals, as the limits on them are written.
        return periodMs ? NumberFormat::significant(v, Unit::RadiansPerMs, 4)
                        : NumberFormat::significant(v, Unit::RadiansPerSample);
    case QuantityInfo::Unit::Counts:
        if (quantity == Quantity::Rms)
            return {v, 2, Unit::None};
        // Per set-point count, as the identification window gives it, when the step is known.
        if (quantity == Quantity::Gain)
            return NumberFormat::significant(v, Unit::None, values.inputStep(motor) ? 2 : 0);
        return NumberFormat::level(v);
    }
    // Reached only for a unit none of the cases above names.
    return {v, 0, Unit::None};
}

QString noteCode(IdentificationNote note)
{
    return IdentificationTexts::noteId(note);
}

QString methodCode(IdentificationMethod method)
{
    return IdentificationTexts::methodId(method);
}

QJsonValue modelCode(std::optional<ProcessModel::Kind> kind)
{
    // No model kind gives JSON null rather than an id.
    return kind ? QJsonValue(IdentificationTexts::modelId(*kind)) : QJsonValue(QJsonValue::Null);
}

} // namespace ReportModel
