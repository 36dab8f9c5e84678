/*
 * Looks up quantities by name or index and fills every quantity of both motors from one
 * measurement. The constructor first runs identification and input steps in its initialiser list,
 * since the loop body reads them through identification() and inputStep(). It then fills the
 * read-out's step figures and the model's parameters, with times multiplied by the period. Last,
 * where tuning is asked for, tune() adds the first row's settings and margins. Each slot starts
 * absent, and value() returns whatever was set.
 */
#include "analysis/Quantities.h"

#include "analysis/StepFigures.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <numbers>

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    // Strings of different lengths never match, so "K" and "Kp" stay apart while "kp" and "KP"
    // both give Kp.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::size_t indexOf(Quantity quantity)
{
    // The index works because Quantities lists its entries in the enum's own order.
    return static_cast<std::size_t>(quantity);
}

} // namespace

std::optional<Quantity> quantityNamed(std::string_view name)
{
    for (const QuantityInfo &info : Quantities) {
        if (sameName(name, info.name))
            return info.quantity;
    }
    return std::nullopt;
}

const QuantityInfo &quantityInfo(Quantity quantity)
{
    return Quantities[indexOf(quantity)];
}

bool isTuningQuantity(Quantity quantity)
{
    // This holds only while every tuning quantity comes after Kp in the enum.
    return quantity >= Quantity::Kp;
}

MeasuredValues::MeasuredValues(const Measurement &measurement, std::optional<double> periodMs,
                               const std::optional<TuningRequest> &tuning)
    : m_identification(identifyMeasurement(measurement))
    , m_inputSteps(inputSteps(measurement))
{
    const MeasurementFigures figures = measurementFigures(measurement);
    // Without a period the scale is 1, so times stay in samples.
    const double scale = periodMs.value_or(1.0);
    for (Motor motor : {Motor::A, Motor::B}) {
        const StepFigures &f = motor == Motor::A ? figures.a : figures.b;
        auto &values = m_values[motor == Motor::A ? 0 : 1];
        // Figures of no samples at all are none, not zeros.
        if (measurement.drawn().size() == 0)
            continue;
        values[indexOf(Quantity::Initial)] = f.initialValue;
        values[indexOf(Quantity::Final)] = f.finalValue;
        if (const auto &shape = f.shape) {
            values[indexOf(Quantity::Peak)] = shape->peak;
            values[indexOf(Quantity::Rise)] = shape->riseTime * scale;
            values[indexOf(Quantity::Overshoot)] = shape->overshoot;
            values[indexOf(Quantity::Settling)] = shape->settlingTime * scale;
        }
        const CurveIdentification &id = identification(motor);
        if (const auto &model = id.model) {
            // A model gain of 500 counts with an input step of 100 gives 5 per set-point count.
            // Without a known step the gain stays in counts.
            values[indexOf(Quantity::Gain)] = model->gain / inputStep(motor).value_or(1.0);
            values[indexOf(Quantity::DeadTime)] = model->deadTime * scale;
            if (model->kind == ProcessModel::Kind::FirstOrder) {
                values[indexOf(Quantity::TimeConstant)] = model->timeConstant * scale;
                values[indexOf(Quantity::Rms)] = id[IdentificationMethod::FirstOrderFit].rms;
            } else {
                // 1/wn, the time constant of motor-sim's motors: a limit on T reads the same for both orders.
                if (model->naturalFrequency > 0.0)
                    values[indexOf(Quantity::TimeConstant)] = scale / model->naturalFrequency;
                values[indexOf(Quantity::Damping)] = model->damping;
                values[indexOf(Quantity::NaturalFrequency)] = model->naturalFrequency / scale;
                values[indexOf(Quantity::Rms)] = id[IdentificationMethod::SecondOrderFit].rms;
            }
        }
    }
    if (tuning)
        tune(measurement, *tuning, scale);
}

// The rows asked for, and the figures of each motor's first row.
void MeasuredValues::tune(const Measurement &measurement, const TuningRequest &tuning, double scale)
{
    for (Motor motor : tuning.motors) {
        // The rows are stored even when empty, so tunings() then gives an empty vector rather than
        // none.
        auto &rows = m_tunings[motor == Motor::A ? 0 : 1];
        EvaluationOptions options;
        options.tuning = tuning.options;
        setMeasured(options, measurement, motor, inputStep(motor));
        rows = evaluateTunings(identification(motor), inputStep(motor), tuning.rules, tuning.controllers, options);
        if (rows->empty())
            continue;
        const TuningEvaluation &first = rows->front();
        auto &values = m_values[motor == Motor::A ? 0 : 1];
        // An unstable loop has no figure a limit could pass.
        if (first.unstable())
            continue;
        if (const auto &gains = first.tuning.gains) {
            values[indexOf(Quantity::Kp)] = gains->kp;
            values[indexOf(Quantity::Ti)] = gains->ti * scale;
            if (first.tuning.controller == ControllerType::PID)
                values[indexOf(Quantity::Td)] = gains->td * scale;
        }
        if (const auto &margins = first.margins) {
            values[indexOf(Quantity::MaxSensitivity)] = margins->maxSensitivity;
            // No phase crossover: no gain brings the loop to the edge.
            values[indexOf(Quantity::GainMargin)] =
                margins->gainMargin.value_or(std::numeric_limits<double>::infinity());
            if (margins->phaseMargin)
                values[indexOf(Quantity::PhaseMargin)] = *margins->phaseMargin * 180.0 / std::numbers::pi;
        }
    }
}

std::optional<double> MeasuredValues::value(Motor motor, Quantity quantity) const
{
    return m_values[motor == Motor::A ? 0 : 1][indexOf(quantity)];
}
