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
    const DataContainer* container() const { return binding_.container; }
    void setContainer(const DataContainer* container);

    // What the curve stands for, as told to screen readers; may be empty.
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    int penWidth() const { return penWidth_; }
    void setPenWidth(int width);
    // Solid by default; a dashed curve stands apart from the solid ones it overlays.
    Qt::PenStyle penStyle() const { return penStyle_; }
    void setPenStyle(Qt::PenStyle style);
    // Drawn before every curve that is not, whatever the order they were added in.
    bool behind() const { return behind_; }
    void setBehind(bool on);
    // Markers at the points.
    bool pointVisible() const { return pointVisible_; }
    void setPointVisible(bool on);
    // The polyline joining the points in row order.
    bool lineVisible() const { return lineVisible_; }
    void setLineVisible(bool on);

    // Whether the chart's cursor stops at this curve's points; a curve drawn densely over
    // measured points (a model) leaves the cursor to them. True by default.
    bool cursorStops() const { return cursorStops_; }
    void setCursorStops(bool on) { cursorStops_ = on; }
    // Whether automatic scaling takes this curve's points into the axes' ranges; an overlay
    // left out is drawn over the range of the others, clipped to the plot area. True by default.
    bool autoScaled() const { return autoScaled_; }
    void setAutoScaled(bool on);

    int xColumn() const { return binding_.xColumn; }
    void setXColumn(int column);
    int yColumn() const { return binding_.yColumn; }
    void setYColumn(int column);
    int firstLine() const { return binding_.firstLine; }
    void setFirstLine(int line);
    int lastLine() const { return binding_.lastLine; }
    void setLastLine(int line);
    int interleave() const { return binding_.interleave; }
    void setInterleave(int step);
    // XColumn 0, YColumn 0, FirstLine 0, LastLine -1 in one step: the curve draws nothing.
    void resetBinding();

    const CurveBinding& binding() const { return binding_; }
    bool drawsSomething() const { return binding_.drawsSomething(); }

private:
    friend class Chart;
    explicit ChartCurve(Chart& owner);
    void changed();

    Chart& owner_;
    CurveBinding binding_;
    QString name_;
    QColor color_ = Qt::black;
    int penWidth_ = 1;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
    bool behind_ = false;
    bool pointVisible_ = false;
    bool lineVisible_ = true;
    bool cursorStops_ = true;
    bool autoScaled_ = true;
};
