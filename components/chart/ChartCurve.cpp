#include "chart/ChartCurve.h"

#include "chart/Chart.h"

#include <algorithm>

ChartCurve::ChartCurve(Chart& owner)
    : m_owner(owner)
{
}

void ChartCurve::changed()
{
    m_owner.update();
}

void ChartCurve::setContainer(const DataContainer* container)
{
    m_binding.container = container;
    changed();
}

void ChartCurve::setColor(const QColor& color)
{
    m_color = color;
    changed();
}

void ChartCurve::setPenWidth(int width)
{
    m_penWidth = std::max(0, width);
    changed();
}

void ChartCurve::setPenStyle(Qt::PenStyle style)
{
    m_penStyle = style;
    changed();
}

void ChartCurve::setAutoScaled(bool on)
{
    m_autoScaled = on;
    changed();
}

void ChartCurve::setBehind(bool on)
{
    m_behind = on;
    changed();
}

void ChartCurve::setPointVisible(bool on)
{
    m_pointVisible = on;
    changed();
}

void ChartCurve::setLineVisible(bool on)
{
    m_lineVisible = on;
    changed();
}

void ChartCurve::setXColumn(int column)
{
    m_binding.xColumn = column;
    changed();
}

void ChartCurve::setYColumn(int column)
{
    m_binding.yColumn = column;
    changed();
}

void ChartCurve::setFirstLine(int line)
{
    m_binding.firstLine = line;
    changed();
}

void ChartCurve::setLastLine(int line)
{
    m_binding.lastLine = line;
    changed();
}

void ChartCurve::setInterleave(int step)
{
    m_binding.interleave = step;
    changed();
}

void ChartCurve::resetBinding()
{
    m_binding.reset();
    changed();
}
