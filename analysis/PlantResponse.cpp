/*
 * Works out a plant's frequency response, finds where its phase first falls to a given value, and
 * builds a plant from an identified model. at() gives the magnitude and the phase at one
 * frequency, taking one factor at a time. frequencyOfPhase() leans on that phase falling as w
 * grows. plantResponse() checks the model, adds half the period to its dead time, and fills in the
 * lag, resonance or integrator.
 */
#include "analysis/PlantResponse.h"

#include <algorithm>
#include <cmath>

namespace {

bool positive(double x)
{
    return std::isfinite(x) && x > 0.0;
}

} // namespace

LoopPoint PlantResponse::at(double w) const
{
    // The phase starts from the dead time and the integrators. For n = 1, theta = 2 and w = 0.1 it
    // is -0.2 - pi/2.
    LoopPoint p{std::abs(gain), -w * deadTime - integrators * pi / 2.0};
    // With no integrators, pow gives 1 and the magnitude is left as it is.
    p.magnitude /= std::pow(w, integrators);
    for (const double t : lags) {
        p.magnitude /= std::hypot(1.0, w * t);
        p.phase -= std::atan(w * t);
    }
    for (const Resonance &r : resonances) {
        const double x = w / r.naturalFrequency;
        const double re = 1.0 - x * x;
        const double im = 2.0 * r.damping * x;
        p.magnitude /= std::hypot(re, im);
        p.phase -= std::atan2(im, re);
    }
    return p;
}

std::optional<double> PlantResponse::frequencyOfPhase(double phase, double wMax) const
{
    // The phase falls monotonically: step up by a fifth of a decade, then bisect in log w.
    const double step = std::pow(10.0, 0.2);
    double lo = 1e-9;
    if (at(lo).phase <= phase)
        return lo;
    // Running to wMax times step lets the last bracket pass wMax. A step of 10^0.2 gives five
    // steps a decade.
    for (double hi = lo * step; hi <= wMax * step; lo = hi, hi *= step) {
        if (at(hi).phase > phase)
            continue;
        for (int i = 0; i < 60; ++i) {
            const double mid = std::sqrt(lo * hi);
            (at(mid).phase > phase ? lo : hi) = mid;
        }
        return std::sqrt(lo * hi);
    }
    return std::nullopt;
}

std::optional<PlantResponse> plantResponse(const ProcessModel &model, double period)
{
    PlantResponse p;
    p.gain = model.gain;
    // A negative period counts as none. L = 3 with h = 1 gives theta = 3.5.
    p.deadTime = model.deadTime + std::max(period, 0.0) / 2.0;
    if (!std::isfinite(p.gain) || !std::isfinite(p.deadTime) || p.deadTime < 0.0)
        return std::nullopt;
    switch (model.kind) {
    case ProcessModel::Kind::FirstOrder:
        if (!std::isfinite(model.timeConstant) || model.timeConstant < 0.0)
            return std::nullopt;
        if (model.timeConstant > 0.0) // else a pure dead time
            p.lags = {model.timeConstant};
        break;
    case ProcessModel::Kind::SecondOrder:
        if (!positive(model.damping) || !positive(model.naturalFrequency))
            return std::nullopt;
        p.resonances = {{model.damping, model.naturalFrequency}};
        break;
    case ProcessModel::Kind::Integrating:
        // An integrating model takes only its gain and dead time; its other parameters are not
        // read.
        p.integrators = 1;
        break;
    }
    return p;
}
