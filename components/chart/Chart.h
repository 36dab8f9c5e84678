#pragma once

#include "chart/ChartAxis.h"
#include "chart/ChartCurve.h"
#include "chart/ChartWording.h"

#include <QPolygonF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A line chart of the curves it owns, over a horizontal and a vertical axis.
// Changing a curve or an axis schedules a repaint with QWidget::update(), so a run
// of changes is drawn once, when the GUI thread next paints.
class Chart : public QWidget {
    Q_OBJECT

public:
    enum class BorderStyle { None, Single };

    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    int curveCount() const { return static_cast<int>(m_curves.size()); }
    // Throws std::out_of_range for an index outside 0..curveCount()-1.
    ChartCurve& curve(int index);
    const ChartCurve& curve(int index) const;
    // Appends a curve (drawn over the existing ones) with default settings.
    ChartCurve& addCurve();
    void removeAllCurves();

    ChartAxis& xAxis() { return m_xAxis; }
    const ChartAxis& xAxis() const { return m_xAxis; }
    ChartAxis& yAxis() { return m_yAxis; }
    const ChartAxis& yAxis() const { return m_yAxis; }

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style);
    // A transparent chart leaves its background unpainted.
    void setTransparent(bool on);
    // The words the description for screen readers is made of (describeChart()).
    const ChartWording& wording() const { return m_wording; }
    void setWording(ChartWording wording) { m_wording = std::move(wording); }

    // A cursor that reads the data: a vertical line at the x of a point of the curves, the
    // points of every curve there marked, and beside it the text its owner gives for that x.
    // With the cursor enabled the pointer moves it to the nearest x as it passes over the plot
    // area (leaving hides it), and the chart takes the keyboard focus, where Left and Right step
    // to the previous and next x, Home and End go to the first and last, Escape hides it.
    // Nothing else of the mouse changes: no zoom, no pointer shapes; presses and the wheel go on
    // to the widget it sits on, and a context menu set by its owner still opens.
    bool cursorEnabled() const { return m_cursorEnabled; }
    void setCursorEnabled(bool on);
    // The text beside the cursor at x; the chart knows nothing of what its curves mean.
    void setCursorText(std::function<QString(double x)> text);
    // Where the cursor is; none while it is hidden.
    std::optional<double> cursorX() const { return m_cursorX; }
    // Moves it to the x of the points nearest x, of the curves it stops at (ChartCurve::
    // cursorStops); hides it for none, or when none of them draws.
    void setCursorX(std::optional<double> x);
    // The text at the cursor, empty while it is hidden: also the chart's accessible value.
    QString cursorText() const;

    // Sets the range of each automatically scaled axis from the points of the
    // curves that draw something and are scaled to (ChartCurve::autoScaled). Every repaint
    // does this first.
    void applyAutoScale();

    // The area inside the axis lines that the curves are drawn in (and clipped to), for the
    // current axes. The axes' ranges map onto it inset by curveInset() on every side, so that a
    // curve along Min or Max keeps its whole pen, clear of the axis line.
    QRectF plotArea() const;
    // Widget coordinates of a data point with the current axis ranges.
    QPointF mapToWidget(double x, double y) const;
    // How far from the plot area's edges the axes' Min and Max lie: half the widest pen (or
    // point marker) of the curves, and one pixel between it and the axis line.
    int curveInset() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void cursorMoved(std::optional<double> x);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct AxisLabel {
        QString text;
        double fraction = 0.0;
    };
    struct Layout {
        QRect plot;
        // Where the axes' ranges map: the plot area inset by curveInset().
        QRectF data;
        std::vector<AxisLabel> xLabels;
        std::vector<AxisLabel> yLabels;
    };

    // The axis lines' pixels and where a fraction of an axis falls.
    struct AxisFrame {
        explicit AxisFrame(const Layout& layout);
        double xCoordinate(double fraction) const;
        double yCoordinate(double fraction) const;
        int xPixel(double fraction) const;
        int yPixel(double fraction) const;

        int left;
        int right;
        int top;
        int bottom;
        int axisX; // column of the vertical axis line
        int axisY; // row of the horizontal axis line
        QRectF data;
    };

    Layout computeLayout() const;
    QPointF mapToData(const QRectF& data, double x, double y) const;
    void drawAxes(QPainter& painter, const Layout& layout) const;
    void drawGrid(QPainter& painter, const Layout& layout, const AxisFrame& frame) const;
    void drawMinorTicks(QPainter& painter, const AxisFrame& frame) const;
    void drawXLabels(QPainter& painter, const std::vector<AxisLabel>& labels, const AxisFrame& frame) const;
    void drawYLabels(QPainter& painter, const std::vector<AxisLabel>& labels, const AxisFrame& frame) const;
    void drawCurve(QPainter& painter, const QRectF& data, const ChartCurve& curve);
    void drawCursor(QPainter& painter, const Layout& layout) const;
    // The distinct x of every point the curves the cursor stops at draw, ascending.
    std::vector<double> pointXs() const;

    std::vector<std::unique_ptr<ChartCurve>> m_curves;
    ChartAxis m_xAxis;
    ChartAxis m_yAxis;
    QColor m_backgroundColor = Qt::white;
    BorderStyle m_borderStyle = BorderStyle::None;
    bool m_transparent = false;
    ChartWording m_wording;
    bool m_cursorEnabled = false;
    std::optional<double> m_cursorX;
    std::function<QString(double)> m_cursorText;
    // Reused between repaints to avoid allocating per frame.
    QPolygonF m_points;
};
