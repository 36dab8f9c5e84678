#pragma once

#include "analysis/Identification.h"
#include "link/Measurement.h"

#include <QString>

#include <array>
#include <optional>

// What the chart's cursor says at x: the sample's index (and time, with the period), both motors'
// values there under their curves' names, and the models' when they are drawn. Empty off the
// measurement.
struct CursorReadout {
    std::array<QString, 2> curveNames;
    std::array<QString, 2> modelNames;
    // None while the models are not drawn.
    const MeasurementIdentification *models = nullptr;
    std::optional<double> periodMs;

    QString at(const Measurement &measurement, double x) const;
};
