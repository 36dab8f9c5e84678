#pragma once

#include "chart/CurveBinding.h"

#include <QColor>
#include <QPen>
#include <QString>

class Chart;

// One curve (series) of a Chart: where its points come from and how it is drawn.
// Every setter asks the chart to repaint (later, not at once).
class ChartCurve {
public:
    ChartCurve(const ChartCurve&) = delete;
    ChartCurve& operator=(const ChartCurve&) = delete;

    // May be null; the container must outlive its use by the chart.
    const DataContainer* container() const { return m_binding.container; }
    void setContainer(const DataContainer* container);

    // What the curve stands for, as told to screen readers; may be empty.
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    int penWidth() const { return m_penWidth; }
    void setPenWidth(int width);
    // Solid by default; a dashed curve stands apart from the solid ones it overlays.
    Qt::PenStyle penStyle() const { return m_penStyle; }
    void setPenStyle(Qt::PenStyle style);
    // Drawn before every curve that is not, whatever the order they were added in.
    bool behind() const { return m_behind; }
    void setBehind(bool on);
    // Markers at the points.
    bool pointVisible() const { return m_pointVisible; }
    void setPointVisible(bool on);
    // The polyline joining the points in row order.
    bool lineVisible() const { return m_lineVisible; }
    void setLineVisible(bool on);

    // Whether the chart's cursor stops at this curve's points; a curve drawn densely over
    // measured points (a model) leaves the cursor to them. True by default.
    bool cursorStops() const { return m_cursorStops; }
    void setCursorStops(bool on) { m_cursorStops = on; }
    // Whether automatic scaling takes this curve's points into the axes' ranges; an overlay
    // left out is drawn over the range of the others, clipped to the plot area. True by default.
    bool autoScaled() const { return m_autoScaled; }
    void setAutoScaled(bool on);

    int xColumn() const { return m_binding.xColumn; }
    void setXColumn(int column);
    int yColumn() const { return m_binding.yColumn; }
    void setYColumn(int column);
    int firstLine() const { return m_binding.firstLine; }
    void setFirstLine(int line);
    int lastLine() const { return m_binding.lastLine; }
    void setLastLine(int line);
    int interleave() const { return m_binding.interleave; }
    void setInterleave(int step);
    // XColumn 0, YColumn 0, FirstLine 0, LastLine -1 in one step: the curve draws nothing.
    void resetBinding();

    const CurveBinding& binding() const { return m_binding; }
    bool drawsSomething() const { return m_binding.drawsSomething(); }

private:
    friend class Chart;
    explicit ChartCurve(Chart& owner);
    void changed();

    Chart& m_owner;
    CurveBinding m_binding;
    QString m_name;
    QColor m_color = Qt::black;
    int m_penWidth = 1;
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    bool m_behind = false;
    bool m_pointVisible = false;
    bool m_lineVisible = true;
    bool m_cursorStops = true;
    bool m_autoScaled = true;
};
