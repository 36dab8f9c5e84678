#include "analysis/Identification.h"

#include "analysis/IdentificationFit.h"
#include "analysis/IdentificationMethods.h"
#include "analysis/IdentificationNotes.h"
#include "analysis/IdentificationShapes.h"
#include "analysis/StepTravel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

namespace {

using namespace identification;
using M = IdentificationMethod;
using std::numbers::pi;

// The classical methods in the order they are read; each reads the curve alone.
struct ClassicalMethod {
    IdentificationMethod method;
    MethodValues (*read)(const StepCurve &);
};
constexpr std::array<ClassicalMethod, 6> ClassicalMethods{{
    {M::Smith, smith},
    {M::SundaresanKrishnaswamy, sundaresanKrishnaswamy},
    {M::Broida, broida},
    {M::Kupfmuller, kupfmuller},
    {M::Strejc, strejc},
    {M::OvershootPeak, overshootPeak},
}};

void noteCurve(const StepCurve &curve, CurveIdentification &result)
{
    if (clipped(curve.y))
        result.notes.push_back(IdentificationNote::Clipped);
    if (unsettled(curve.y, curve.size))
        result.notes.push_back(IdentificationNote::Unsettled);
    if (fasterThanSampling(curve))
        result.notes.push_back(IdentificationNote::FasterThanSampling);
    if (movingAtTrigger(curve))
        result.notes.push_back(IdentificationNote::MovingAtTrigger);
    else if (movingWithStep(curve))
        result.notes.push_back(IdentificationNote::MovingWithStep);
}

void noteMethods(CurveIdentification &result)
{
    const MethodValues &b = result[M::Broida];
    if (b.timeConstant && !(*b.deadTime / *b.timeConstant < 0.25))
        result.notes.push_back(IdentificationNote::BroidaOutOfRange);
    if (std::any_of(result.methods.begin(), result.methods.end(),
                    [](const MethodValues &v) { return v.deadTimeClipped; }))
        result.notes.push_back(IdentificationNote::DeadTimeClipped);
}

void note(CurveIdentification &result, IdentificationNote note)
{
    if (!result.has(note))
        result.notes.push_back(note);
}

// The first-order fit starts beside its scan from t63 and from the two-point methods.
std::vector<Shape> firstOrderStarts(const StepCurve &curve, const CurveIdentification &result)
{
    std::vector<Shape> starts{{std::max(curve.reach(0.632), 0.5), 0.5, 0.0}};
    for (M m : {M::Smith, M::SundaresanKrishnaswamy}) {
        if (const MethodValues &row = result[m]; row.timeConstant && row.deadTime)
            starts.push_back({*row.timeConstant, *row.deadTime, 0.0});
    }
    return starts;
}

// The second-order fit starts from the overshoot's reading, with and without the first-order
// fit's dead time, and from non-oscillating shapes whose lags' sum 2 zeta / wn spreads over the
// first-order fit's time constant and half its dead time.
std::vector<Shape> secondOrderStarts(const StepCurve &curve, const CurveIdentification &result,
                                     const ProcessModel &first)
{
    const double T1 = first.timeConstant;
    const double L1 = first.deadTime;
    std::vector<Shape> starts;
    if (const MethodValues &os = result[M::OvershootPeak]; os.damping) {
        const double root = std::sqrt(1.0 - *os.damping * *os.damping);
        starts.push_back({*os.damping, *os.naturalFrequency, 0.5});
        if (const double peakTime = peakOf(curve).time; peakTime > L1)
            starts.push_back({*os.damping, pi / ((peakTime - L1) * root), L1});
    }
    for (double zeta : {0.7, 1.0, 2.0, 8.0})
        starts.push_back({zeta, 2.0 * zeta / (T1 + 0.5 * L1), 0.5 * L1});
    return starts;
}

bool anyAtBound(const ProcessModel &model)
{
    const auto at = atBounds(model);
    return std::any_of(at.begin(), at.end(), [](const AtBound &b) { return b.lower || b.upper; });
}

// A value that is only its bound is left out; so is K beside T's upper bound, which it follows.
MethodValues fitRow(const Fit &fit)
{
    const auto at = atBounds(fit.model);
    auto unless = [](bool bound, double v) { return bound ? std::nullopt : std::optional(v); };
    MethodValues row;
    row.rms = fit.rms;
    if (fit.model.kind == ProcessModel::Kind::FirstOrder) {
        row.gain = unless(at[0].upper, fit.model.gain);
        row.timeConstant = unless(at[0].lower || at[0].upper, fit.model.timeConstant);
        row.deadTime = unless(at[1].upper, fit.model.deadTime);
    } else {
        row.gain = fit.model.gain;
        row.damping = unless(at[0].lower || at[0].upper, fit.model.damping);
        row.naturalFrequency = unless(at[1].lower || at[1].upper, fit.model.naturalFrequency);
        row.deadTime = unless(at[2].upper, fit.model.deadTime);
    }
    return row;
}

// Second order when it cuts the first order's RMS by a fifth or overshoots itself; a fit at a
// bound only when the other is at one too.
const ProcessModel &chosenOrder(const Fit &first, const std::optional<Fit> &second)
{
    if (!second)
        return first.model;
    const bool firstBound = anyAtBound(first.model), secondBound = anyAtBound(second->model);
    if (firstBound != secondBound)
        return firstBound ? second->model : first.model;
    const bool overshoots = second->model.damping < OvershootDamping;
    return overshoots || second->rms <= SecondOrderRmsRatio * first.rms ? second->model : first.model;
}

// The integrating model when it fits within 5 % of the better of the others (a hundredth of a
// count added to each, so that exact fits compare): it has a parameter fewer.
bool rampFits(const Fit &ramp, const Fit &first, const std::optional<Fit> &second)
{
    const double other = std::min(first.rms, second ? second->rms : first.rms);
    return ramp.rms + 0.01 <= 1.05 * (other + 0.01);
}

void fitModels(const StepCurve &curve, CurveIdentification &result)
{
    if (curve.y.size() < MinFitSamples) {
        result.notes.push_back(IdentificationNote::TooFewSamples);
        return;
    }
    const std::optional<Fit> first = fitFirstOrder(curve.y, firstOrderStarts(curve, result));
    if (!first)
        return;
    const std::optional<Fit> second = fitSecondOrder(curve.y, first->model.deadTime,
                                                     secondOrderStarts(curve, result, first->model));
    const std::optional<Fit> ramp = fitIntegrating(curve.y);
    result.firstOrder = first->model;
    result[M::FirstOrderFit] = fitRow(*first);
    if (second) {
        result.secondOrder = second->model;
        result[M::SecondOrderFit] = fitRow(*second);
    }
    if (ramp)
        result.integrating = ramp->model;
    const bool integrating = ramp && rampFits(*ramp, *first, second);
    result.model = integrating ? ramp->model : chosenOrder(*first, second);
    if (integrating)
        note(result, IdentificationNote::Integrating);
    if (anyAtBound(first->model) || (second && anyAtBound(second->model)))
        note(result, IdentificationNote::FitAtBound);
    if (unsettledModel(*result.model, curve.y.size()))
        note(result, IdentificationNote::Unsettled);
}

} // namespace

double ProcessModel::at(double t) const
{
    if (kind == Kind::FirstOrder)
        return initialValue + gain * firstOrderUnit(t - deadTime, timeConstant);
    if (kind == Kind::Integrating)
        return initialValue + gain * std::max(0.0, t - deadTime);
    return initialValue + gain * secondOrderUnit(t - deadTime, damping, naturalFrequency);
}

bool CurveIdentification::has(IdentificationNote note) const
{
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

CurveIdentification identifyCurve(std::span<const double> y)
{
    CurveIdentification result;
    if (!stepresponse::readable(y)) {
        result.notes.push_back(IdentificationNote::StepTooSmall);
        return result;
    }
    const StepCurve curve(y);
    noteCurve(curve, result);
    for (const ClassicalMethod &m : ClassicalMethods)
        result[m.method] = m.read(curve);
    noteMethods(result);
    fitModels(curve, result);
    return result;
}
CurveIdentification identifyCurve(std::span<const std::int32_t> samples)
{
    return identifyCurve(stepresponse::asDoubles(samples));
}

namespace {

// A motor stepped from set-point 0 rests at 0 before the step (a plant that follows its set-point).
// Starting further from 0 than the noise and 5 % of the step's travel, it had not stopped yet (a
// rest too short after the Stop), so the step measured is smaller than the one sent.
bool farFromRest(std::span<const std::int32_t> curve, std::uint8_t from)
{
    if (from != 0 || curve.empty())
        return false;
    const double y0 = curve.front();
    const double travel = std::abs(static_cast<double>(curve.back()) - y0);
    return std::abs(y0) >= std::max(stepresponse::MinStep, 0.05 * travel);
}

} // namespace

MeasurementIdentification identifyMeasurement(const Measurement &measurement)
{
    const Measurement::Curves drawn = measurement.drawn();
    MeasurementIdentification id{identifyCurve(drawn.a), identifyCurve(drawn.b)};
    if (const auto &trigger = measurement.trigger(); trigger && trigger->from) {
        if (farFromRest(drawn.a, trigger->from->a))
            id.a.notes.push_back(IdentificationNote::NotFromRest);
        if (farFromRest(drawn.b, trigger->from->b))
            id.b.notes.push_back(IdentificationNote::NotFromRest);
    }
    return id;
}
