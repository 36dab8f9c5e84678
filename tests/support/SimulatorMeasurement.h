#pragma once

#include "link/Measurement.h"
#include "link/SampleStore.h"
#include "motor-sim/Controller.h"

#include <optional>
#include <utility>

// motor-sim's answer to "Přechodovka" from rest with set-points a and b (noise 0, seed 1, samples
// 10 ms apart): every record it sends, as its own model computes them.
inline Measurement simulatorMeasurement(int a, int b, std::optional<Measurement::Trigger> trigger = std::nullopt)
{
    motorsim::Controller model(motorsim::DefaultMotorA, motorsim::DefaultMotorB, 0.0, 1);
    model.setPointA(a);
    model.setPointB(b);
    const auto records = model.measure(0.0, SampleStore::Capacity, 0.010);
    SampleStore store;
    for (std::size_t k = 0; k < records.size(); ++k) {
        store.SamplesA[k] = records[k].a;
        store.SamplesB[k] = records[k].b;
    }
    store.SampleCount = static_cast<int>(records.size());
    return Measurement(store, std::move(trigger), "motor-sim");
}
