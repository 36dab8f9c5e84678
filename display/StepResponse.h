#pragma once

#include "link/Measurement.h"

class Chart;
class DataContainer;

// Draws a measurement's drawn pairs (Measurement::drawn): motor A as curve 0 over
// ContainerA, motor B as curve 1 over ContainerB, both axes scaled to the data. Only schedules the repaint, so the
// chart is never seen half loaded. Expects a chart set up by applyChartSettings (at least two curves); throws
// std::invalid_argument, before touching anything, when it has fewer.
void ShowStepResponse(Chart& Plot, DataContainer& ContainerA, DataContainer& ContainerB,
                      const Measurement& measurement);
