#include "chart/AutoScale.h"

#include <algorithm>

namespace {

void extend(std::optional<ValueRange>& range, double value)
{
    if (!range) {
        range = ValueRange{value, value};
        return;
    }
    range->min = std::min(range->min, value);
    range->max = std::max(range->max, value);
}

} // namespace

DataBounds dataBounds(std::span<const CurveBinding* const> bindings)
{
    DataBounds bounds;
    for (const CurveBinding* binding : bindings) {
        if (binding == nullptr)
            continue;
        binding->forEachPoint([&bounds](double x, double y) {
            extend(bounds.x, x);
            extend(bounds.y, y);
        });
    }
    return bounds;
}

ValueRange autoScaledRange(const ValueRange& current, const std::optional<ValueRange>& data, double margins)
{
    if (!data)
        return current;
    const double extra = (data->max - data->min) * margins;
    return ValueRange{data->min - extra, data->max + extra};
}
