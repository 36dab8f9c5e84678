#pragma once

#include "analysis/Identification.h"
#include "analysis/StepTravel.h"

#include <optional>
#include <span>

// The classical methods, each reading its values off the curve from its own points (the
// formulas are in Identification.h). Each gives no value where its points are not there.
namespace identification {

// A readable step (stepresponse::readable) as the methods read it.
struct StepCurve {
    std::span<const double> y;
    double step = 0.0; // yf - y0
    double size = 0.0; // |step|
    StepTravel z;

    explicit StepCurve(std::span<const double> samples);
    // The first time the curve travels the fraction p of its step.
    double reach(double p) const { return firstReach(z, p * size); }
};

// The tangent at the steepest sample: it crosses y0 at tu and reaches yf tg later.
struct Tangent {
    double tu = 0.0;
    double tg = 0.0;
};
std::optional<Tangent> steepestTangent(const StepCurve &curve);

// The peak's time and travel, on the parabola through the peak sample and its neighbours.
struct Peak {
    double time = 0.0;
    double travel = 0.0;
};
Peak peakOf(const StepCurve &curve);

MethodValues smith(const StepCurve &curve);
MethodValues sundaresanKrishnaswamy(const StepCurve &curve);
MethodValues broida(const StepCurve &curve);
MethodValues kupfmuller(const StepCurve &curve);
MethodValues strejc(const StepCurve &curve);
MethodValues overshootPeak(const StepCurve &curve);

} // namespace identification
