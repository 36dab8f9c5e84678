#include "cli/Report.h"

#include "cli/ReportModel.h"

#include <cmath>

namespace {

// The value an expectation judges is the one the table shows: where a row shows "–" (an unstable
// or unsettled loop, a PI's Td) there is none, and no limit holds.
std::optional<double> judgedValue(const MeasuredValues &values, Motor motor, Quantity quantity,
                                  std::optional<double> periodMs)
{
    const std::optional<double> value = values.value(motor, quantity);
    if (value && isTuningQuantity(quantity) && std::isnan(ReportModel::shown(values, motor, quantity, periodMs).value))
        return std::nullopt;
    return value;
}

} // namespace

JudgedMeasurement judge(const Measurement &measurement, const QList<Expectation> &expectations,
                        std::optional<double> periodMs, const std::optional<TuningRequest> &tuning)
{
    JudgedMeasurement judged{measurement, MeasuredValues(measurement, periodMs, tuning), {}, {}};
    for (const Expectation &expectation : expectations) {
        judged.judgedValues << judgedValue(judged.values, expectation.motor, expectation.quantity, periodMs);
        judged.verdicts << expectation.holdsFor(judged.judgedValues.constLast());
    }
    return judged;
}
