#include "chart/ChartAxis.h"

#include "chart/AxisMapping.h"
#include "chart/Chart.h"

#include <algorithm>

ChartAxis::ChartAxis(Chart& owner)
    : owner_(owner)
{
}

void ChartAxis::changed()
{
    owner_.update();
}

void ChartAxis::setMin(double min)
{
    min_ = min;
    changed();
}

void ChartAxis::setMax(double max)
{
    max_ = max;
    changed();
}

void ChartAxis::setRange(double min, double max)
{
    min_ = min;
    max_ = max;
    changed();
}

void ChartAxis::setRangeQuietly(const ValueRange& range)
{
    min_ = range.min;
    max_ = range.max;
}

void ChartAxis::setMajorTicks(int count)
{
    majorTicks_ = std::max(1, count);
    changed();
}

void ChartAxis::setMinorTicks(int count)
{
    minorTicks_ = std::max(1, count);
    changed();
}

void ChartAxis::setLabelWidth(int digits)
{
    labelWidth_ = std::clamp(digits, 1, 17);
    changed();
}

void ChartAxis::setLabelDecimals(int digits)
{
    labelDecimals_ = std::clamp(digits, 1, 5);
    changed();
}

void ChartAxis::setAutoScale(bool on)
{
    autoScale_ = on;
    changed();
}

void ChartAxis::setMargins(double margins)
{
    margins_ = margins;
    changed();
}

void ChartAxis::setShowGrid(bool on)
{
    showGrid_ = on;
    changed();
}

void ChartAxis::setLabelFont(const QFont& font)
{
    labelFont_ = font;
    changed();
}

void ChartAxis::setScale(Scale scale)
{
    scale_ = scale;
    changed();
}

double ChartAxis::fractionOf(double value) const
{
    return logarithmic() ? mapLogValueToPixel(value, min_, max_, 0.0, 1.0)
                         : mapValueToPixel(value, min_, max_, 0.0, 1.0);
}

double ChartAxis::valueAt(double fraction) const
{
    return axisValueAt(fraction, min_, max_, logarithmic());
}
