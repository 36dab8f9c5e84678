#include "chart/ChartCurve.h"

#include "chart/Chart.h"

#include <algorithm>

ChartCurve::ChartCurve(Chart& owner)
    : owner_(owner)
{
}

void ChartCurve::changed()
{
    owner_.update();
}

void ChartCurve::setContainer(const DataContainer* container)
{
    binding_.container = container;
    changed();
}

void ChartCurve::setColor(const QColor& color)
{
    color_ = color;
    changed();
}

void ChartCurve::setPenWidth(int width)
{
    penWidth_ = std::max(0, width);
    changed();
}

void ChartCurve::setPenStyle(Qt::PenStyle style)
{
    penStyle_ = style;
    changed();
}

void ChartCurve::setAutoScaled(bool on)
{
    autoScaled_ = on;
    changed();
}

void ChartCurve::setBehind(bool on)
{
    behind_ = on;
    changed();
}

void ChartCurve::setPointVisible(bool on)
{
    pointVisible_ = on;
    changed();
}

void ChartCurve::setLineVisible(bool on)
{
    lineVisible_ = on;
    changed();
}

void ChartCurve::setXColumn(int column)
{
    binding_.xColumn = column;
    changed();
}

void ChartCurve::setYColumn(int column)
{
    binding_.yColumn = column;
    changed();
}

void ChartCurve::setFirstLine(int line)
{
    binding_.firstLine = line;
    changed();
}

void ChartCurve::setLastLine(int line)
{
    binding_.lastLine = line;
    changed();
}

void ChartCurve::setInterleave(int step)
{
    binding_.interleave = step;
    changed();
}

void ChartCurve::resetBinding()
{
    binding_.reset();
    changed();
}
