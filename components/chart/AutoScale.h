#pragma once

#include "chart/CurveBinding.h"

#include <optional>
#include <span>

struct ValueRange {
    double min = 0.0;
    double max = 0.0;

    bool operator==(const ValueRange&) const = default;
};

// Lowest and highest values of the points of all given bindings, per axis;
// empty for an axis when no binding yields a point.
struct DataBounds {
    std::optional<ValueRange> x;
    std::optional<ValueRange> y;
};

DataBounds dataBounds(std::span<const CurveBinding* const> bindings);

// The range an automatically scaled axis takes: the data range widened on both
// sides by margins times its width. Without data the axis keeps its current range.
ValueRange autoScaledRange(const ValueRange& current, const std::optional<ValueRange>& data, double margins);
