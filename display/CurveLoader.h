#pragma once

#include <cstdint>
#include <functional>
#include <span>

class ChartCurve;
class DataContainer;

// How a curve gets its points: `container` holds them as rows (x in column 1, y in column 2) and
// `curve` is bound to all of them. The curve is unbound before the rows go, so it never points at
// rows that are gone; curves over the same container must be unbound by the caller first.

// One row per sample: its index, its value.
void loadSamples(ChartCurve &curve, DataContainer &container, std::span<const std::int32_t> samples);

// `f` at `pointsPerUnit` points per unit of x from 0 to `last`, both ends included: a model drawn
// smoothly between the samples and through every one of them.
void loadFunction(ChartCurve &curve, DataContainer &container, double last, int pointsPerUnit,
                  const std::function<double(double)> &f);
