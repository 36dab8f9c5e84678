#include "cli/Report.h"

JudgedMeasurement judge(const Measurement &measurement, const QList<Expectation> &expectations,
                        std::optional<double> periodMs, const std::optional<TuningRequest> &tuning)
{
    JudgedMeasurement judged{measurement, MeasuredValues(measurement, periodMs, tuning), {}};
    for (const Expectation &expectation : expectations)
        judged.verdicts << expectation.holdsFor(judged.values.value(expectation.motor, expectation.quantity));
    return judged;
}
