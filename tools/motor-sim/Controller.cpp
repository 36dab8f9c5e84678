#include "Controller.h"

namespace motorsim {

Controller::Controller(MotorParams a, MotorParams b, double noiseSigma, std::uint64_t seed)
    : a_(a)
    , b_(b)
    , noiseSigma_(noiseSigma)
    , rng_(seed)
{
}

void Controller::advanceTo(double now)
{
    if (now <= modelTime_)
        return;
    a_.advance(now - modelTime_);
    b_.advance(now - modelTime_);
    modelTime_ = now;
}

void Controller::apply(double now)
{
    advanceTo(now);
    a_.setInput(setPointA_);
    b_.setInput(setPointB_);
}

std::uint8_t Controller::sample(double value)
{
    if (noiseSigma_ > 0.0)
        value += noiseSigma_ * normal_(rng_);
    return toSample(value);
}

std::vector<SamplePair> Controller::measure(double now, int records, double sampleInterval)
{
    apply(now);
    std::vector<SamplePair> samples;
    samples.reserve(records > 0 ? static_cast<std::size_t>(records) : 0);
    for (int i = 0; i < records; ++i) {
        if (i > 0) {
            a_.advance(sampleInterval);
            b_.advance(sampleInterval);
            modelTime_ += sampleInterval;
        }
        // Sample a before b so that a seeded run draws its noise in a fixed order.
        const std::uint8_t a = sample(a_.output());
        const std::uint8_t b = sample(b_.output());
        samples.push_back({a, b});
    }
    return samples;
}

} // namespace motorsim
