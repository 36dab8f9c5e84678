#include "chart/ChartAxis.h"

#include "chart/AxisMapping.h"
#include "chart/Chart.h"

#include <algorithm>

ChartAxis::ChartAxis(Chart& owner)
    : m_owner(owner)
{
}

void ChartAxis::changed()
{
    m_owner.update();
}

void ChartAxis::setRange(double min, double max)
{
    m_min = min;
    m_max = max;
    changed();
}

void ChartAxis::setRangeQuietly(const ValueRange& range)
{
    m_min = range.min;
    m_max = range.max;
}

void ChartAxis::setMajorTicks(int count)
{
    m_majorTicks = std::max(1, count);
    changed();
}

void ChartAxis::setMinorTicks(int count)
{
    m_minorTicks = std::max(1, count);
    changed();
}

void ChartAxis::setLabelWidth(int digits)
{
    m_labelWidth = std::clamp(digits, 1, 17);
    changed();
}

void ChartAxis::setLabelDecimals(int digits)
{
    m_labelDecimals = std::clamp(digits, 1, 5);
    changed();
}

void ChartAxis::setAutoScale(bool on)
{
    m_autoScale = on;
    changed();
}

void ChartAxis::setMargins(double margins)
{
    m_margins = margins;
    changed();
}

void ChartAxis::setShowGrid(bool on)
{
    m_showGrid = on;
    changed();
}

void ChartAxis::setLabelFont(const QFont& font)
{
    m_labelFont = font;
    changed();
}

void ChartAxis::setScale(Scale scale)
{
    m_scale = scale;
    changed();
}

double ChartAxis::fractionOf(double value) const
{
    return logarithmic() ? mapLogValueToPixel(value, m_min, m_max, 0.0, 1.0)
                         : mapValueToPixel(value, m_min, m_max, 0.0, 1.0);
}

double ChartAxis::valueAt(double fraction) const
{
    return axisValueAt(fraction, m_min, m_max, logarithmic());
}
