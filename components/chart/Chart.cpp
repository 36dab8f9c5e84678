#include "chart/Chart.h"

#include "chart/AxisMapping.h"
#include "chart/AxisTicks.h"
#include "chart/ChartAccessible.h"
#include "chart/TickLabel.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

constexpr int Pad = 4;
constexpr int MajorTickLength = 5;
constexpr int MinorTickLength = 3;
const QColor AxisColor(Qt::black);
const QColor GridColor(0xd0, 0xd0, 0xd0);

// Pixel column (or row) of a 1-pixel tick at a fractional coordinate, kept on the axis line.
int tickPixel(double coordinate, int low, int high)
{
    return std::clamp(static_cast<int>(std::floor(coordinate)), low, high);
}

} // namespace

Chart::Chart(QWidget* parent)
    : QWidget(parent)
    , m_xAxis(*this)
    , m_yAxis(*this)
{
    static const bool accessible = (QAccessible::installFactory(&ChartAccessible::factory), true);
    (void)accessible;
    setAttribute(Qt::WA_OpaquePaintEvent, !m_transparent);
    setFocusPolicy(Qt::NoFocus);
}

Chart::~Chart() = default;

ChartCurve& Chart::curve(int index)
{
    return const_cast<ChartCurve&>(static_cast<const Chart&>(*this).curve(index));
}

const ChartCurve& Chart::curve(int index) const
{
    if (index < 0 || index >= curveCount())
        throw std::out_of_range("Chart has no curve " + std::to_string(index));
    return *m_curves[static_cast<std::size_t>(index)];
}

ChartCurve& Chart::addCurve()
{
    // unique_ptr keeps references handed out earlier valid when the list grows.
    m_curves.push_back(std::unique_ptr<ChartCurve>(new ChartCurve(*this)));
    update();
    return *m_curves.back();
}

void Chart::removeAllCurves()
{
    m_curves.clear();
    update();
}

void Chart::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void Chart::setBorderStyle(BorderStyle style)
{
    m_borderStyle = style;
    update();
}

void Chart::setTransparent(bool on)
{
    m_transparent = on;
    setAttribute(Qt::WA_OpaquePaintEvent, !on);
    update();
}

void Chart::applyAutoScale()
{
    if (!m_xAxis.autoScale() && !m_yAxis.autoScale())
        return;
    std::vector<const CurveBinding*> bindings;
    bindings.reserve(m_curves.size());
    for (const auto& curve : m_curves) {
        if (curve->autoScaled())
            bindings.push_back(&curve->binding());
    }
    const DataBounds bounds = dataBounds(bindings);
    const auto scale = [](ChartAxis& axis, const std::optional<ValueRange>& data) {
        if (!axis.autoScale())
            return;
        if (!axis.logarithmic()) {
            axis.setRangeQuietly(autoScaledRange(axis.range(), data, axis.margins()));
            return;
        }
        // Margins by ratio, as the axis draws them.
        if (!data || !(data->min > 0.0))
            return;
        const ValueRange logs = autoScaledRange({}, ValueRange{std::log10(data->min), std::log10(data->max)},
                                                axis.margins());
        axis.setRangeQuietly({std::pow(10.0, logs.min), std::pow(10.0, logs.max)});
    };
    scale(m_xAxis, bounds.x);
    scale(m_yAxis, bounds.y);
}

Chart::Layout Chart::computeLayout() const
{
    const auto labelsOf = [](const ChartAxis& axis) {
        std::vector<AxisLabel> labels;
        const std::vector<AxisTick> ticks = axis.logarithmic()
                                              ? decadeAxisTicks(axis.min(), axis.max())
                                              : majorAxisTicks(axis.min(), axis.max(), axis.majorTicks());
        for (const AxisTick& tick : ticks)
            labels.push_back(
                AxisLabel{QString::fromStdString(formatTickLabel(tick.value, axis.labelWidth(), axis.labelDecimals())),
                          tick.fraction});
        return labels;
    };

    Layout layout;
    layout.xLabels = labelsOf(m_xAxis);
    layout.yLabels = labelsOf(m_yAxis);

    const QFontMetrics xMetrics(m_xAxis.labelFont(), this);
    const QFontMetrics yMetrics(m_yAxis.labelFont(), this);
    int yLabelWidth = 0;
    for (const AxisLabel& label : layout.yLabels)
        yLabelWidth = std::max(yLabelWidth, yMetrics.horizontalAdvance(label.text));
    // A logarithmic range within one decade has no labels.
    const int firstXLabelWidth = layout.xLabels.empty() ? 0 : xMetrics.horizontalAdvance(layout.xLabels.front().text);
    const int lastXLabelWidth = layout.xLabels.empty() ? 0 : xMetrics.horizontalAdvance(layout.xLabels.back().text);

    // Room for the labels, tick marks and the axis lines (one pixel left of and
    // below the plot area); half a label overhangs at the far ends.
    const int left = std::max(Pad + yLabelWidth + Pad + MajorTickLength + 1, Pad + (firstXLabelWidth + 1) / 2);
    const int right = Pad + (lastXLabelWidth + 1) / 2;
    const int top = Pad + (yMetrics.height() + 1) / 2;
    const int bottom = 1 + MajorTickLength + Pad + xMetrics.height() + Pad;
    layout.plot = QRect(left, top, std::max(0, width() - left - right), std::max(0, height() - top - bottom));
    // Never inverted on a plot area smaller than the insets: the ranges then map to its middle.
    const double inset = std::min({double(curveInset()), layout.plot.width() / 2.0, layout.plot.height() / 2.0});
    layout.data = QRectF(layout.plot).adjusted(inset, inset, -inset, -inset);
    return layout;
}

int Chart::curveInset() const
{
    int reach = 0;
    for (const auto& curve : m_curves) {
        if (curve->lineVisible())
            reach = std::max(reach, (curve->penWidth() + 1) / 2);
        if (curve->pointVisible())
            reach = std::max(reach, std::max(2, curve->penWidth() + 1));
    }
    return reach + 1;
}

QPointF Chart::mapToData(const QRectF& data, double x, double y) const
{
    // Min sits on the left/bottom edge, Max on the right/top edge of the data area.
    const auto map = [](const ChartAxis& axis, double value, double atMin, double atMax) {
        return axis.logarithmic() ? mapLogValueToPixel(value, axis.min(), axis.max(), atMin, atMax)
                                  : mapValueToPixel(value, axis.min(), axis.max(), atMin, atMax);
    };
    return QPointF(map(m_xAxis, x, data.left(), data.right()), map(m_yAxis, y, data.bottom(), data.top()));
}

QRectF Chart::plotArea() const
{
    return QRectF(computeLayout().plot);
}

QPointF Chart::mapToWidget(double x, double y) const
{
    return mapToData(computeLayout().data, x, y);
}

QSize Chart::sizeHint() const
{
    return QSize(400, 250);
}

QSize Chart::minimumSizeHint() const
{
    return QSize(120, 80);
}

void Chart::paintEvent(QPaintEvent*)
{
    applyAutoScale();
    const Layout layout = computeLayout();

    QPainter painter(this);
    if (!m_transparent)
        painter.fillRect(rect(), m_backgroundColor);
    drawAxes(painter, layout);

    if (!layout.plot.isEmpty()) {
        painter.save();
        painter.setClipRect(layout.plot);
        painter.setRenderHint(QPainter::Antialiasing);
        // Curves behind first, then the rest; each group in index order, a later curve over an
        // earlier one.
        for (const bool behind : {true, false}) {
            for (const auto& curve : m_curves)
                if (curve->behind() == behind)
                    drawCurve(painter, layout.data, *curve);
        }
        if (m_cursorX)
            drawCursor(painter, layout);
        painter.restore();
    }

    if (m_borderStyle == BorderStyle::Single) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

Chart::AxisFrame::AxisFrame(const Layout& layout)
    : left(layout.plot.x())
    , right(layout.plot.x() + layout.plot.width())
    , top(layout.plot.y())
    , bottom(layout.plot.y() + layout.plot.height())
    , axisX(left - 1)
    , axisY(bottom)
    , data(layout.data)
{
}

// Ticks and labels sit where their values map, on the data area inside the axis lines.
double Chart::AxisFrame::xCoordinate(double fraction) const
{
    return data.left() + fraction * data.width();
}
double Chart::AxisFrame::yCoordinate(double fraction) const
{
    return data.bottom() - fraction * data.height();
}
int Chart::AxisFrame::xPixel(double fraction) const
{
    return tickPixel(xCoordinate(fraction), axisX, right);
}
int Chart::AxisFrame::yPixel(double fraction) const
{
    return tickPixel(yCoordinate(fraction), top, axisY);
}

void Chart::drawAxes(QPainter& painter, const Layout& layout) const
{
    const AxisFrame frame(layout);
    if (m_xAxis.showGrid() || m_yAxis.showGrid())
        drawGrid(painter, layout, frame);
    painter.setPen(AxisColor);
    painter.drawLine(frame.axisX, frame.axisY, frame.right, frame.axisY);
    painter.drawLine(frame.axisX, frame.top, frame.axisX, frame.axisY);
    drawMinorTicks(painter, frame);
    drawXLabels(painter, layout.xLabels, frame);
    drawYLabels(painter, layout.yLabels, frame);
}

void Chart::drawGrid(QPainter& painter, const Layout& layout, const AxisFrame& frame) const
{
    painter.setPen(GridColor);
    if (m_xAxis.showGrid())
        for (const AxisLabel& label : layout.xLabels)
            painter.drawLine(frame.xPixel(label.fraction), frame.top, frame.xPixel(label.fraction), frame.bottom - 1);
    if (m_yAxis.showGrid())
        for (const AxisLabel& label : layout.yLabels)
            painter.drawLine(frame.left, frame.yPixel(label.fraction), frame.right - 1, frame.yPixel(label.fraction));
}

void Chart::drawMinorTicks(QPainter& painter, const AxisFrame& frame) const
{
    const auto minorFractions = [](const ChartAxis& axis) {
        return axis.logarithmic() ? decadeMinorTickFractions(axis.min(), axis.max())
                                  : minorTickFractions(axis.majorTicks(), axis.minorTicks());
    };
    for (double fraction : minorFractions(m_xAxis))
        painter.drawLine(frame.xPixel(fraction), frame.axisY + 1, frame.xPixel(fraction),
                         frame.axisY + MinorTickLength);
    for (double fraction : minorFractions(m_yAxis))
        painter.drawLine(frame.axisX - 1, frame.yPixel(fraction), frame.axisX - MinorTickLength,
                         frame.yPixel(fraction));
}

// Major ticks with their labels centred under them.
void Chart::drawXLabels(QPainter& painter, const std::vector<AxisLabel>& labels, const AxisFrame& frame) const
{
    painter.setFont(m_xAxis.labelFont());
    const QFontMetrics metrics(m_xAxis.labelFont(), this);
    const int labelTop = frame.axisY + 1 + MajorTickLength + Pad;
    for (const AxisLabel& label : labels) {
        const int x = frame.xPixel(label.fraction);
        painter.drawLine(x, frame.axisY + 1, x, frame.axisY + MajorTickLength);
        const double centre = frame.xCoordinate(label.fraction);
        painter.drawText(QPointF(centre - metrics.horizontalAdvance(label.text) / 2.0, labelTop + metrics.ascent()),
                         label.text);
    }
}

// Major ticks with their labels right-aligned beside them, centred on their height.
void Chart::drawYLabels(QPainter& painter, const std::vector<AxisLabel>& labels, const AxisFrame& frame) const
{
    painter.setFont(m_yAxis.labelFont());
    const QFontMetrics metrics(m_yAxis.labelFont(), this);
    const int labelRight = frame.axisX - MajorTickLength - Pad;
    for (const AxisLabel& label : labels) {
        const int y = frame.yPixel(label.fraction);
        painter.drawLine(frame.axisX - 1, y, frame.axisX - MajorTickLength, y);
        const double centre = frame.yCoordinate(label.fraction);
        painter.drawText(QPointF(labelRight - metrics.horizontalAdvance(label.text),
                                 centre + (metrics.ascent() - metrics.descent()) / 2.0),
                         label.text);
    }
}

void Chart::drawCurve(QPainter& painter, const QRectF& data, const ChartCurve& curve)
{
    m_points.clear();
    curve.binding().forEachPoint([&](double x, double y) { m_points.append(mapToData(data, x, y)); });
    if (m_points.isEmpty())
        return;

    if (curve.lineVisible() && m_points.size() >= 2) {
        painter.setPen(QPen(curve.color(), curve.penWidth(), curve.penStyle(), Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(m_points);
    }
    if (curve.pointVisible()) {
        const double half = std::max(2, curve.penWidth() + 1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(curve.color());
        for (const QPointF& point : std::as_const(m_points))
            painter.drawRect(QRectF(point.x() - half, point.y() - half, 2 * half, 2 * half));
    }
}

void Chart::setCursorEnabled(bool on)
{
    m_cursorEnabled = on;
    setMouseTracking(on);
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    if (!on)
        setCursorX(std::nullopt);
}

void Chart::setCursorText(std::function<QString(double)> text)
{
    m_cursorText = std::move(text);
    update();
}

QString Chart::cursorText() const
{
    return m_cursorX && m_cursorText ? m_cursorText(*m_cursorX) : QString();
}

std::vector<double> Chart::pointXs() const
{
    std::vector<double> xs;
    for (const auto& curve : m_curves) {
        if (curve->cursorStops())
            curve->binding().forEachPoint([&](double x, double) { xs.push_back(x); });
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    return xs;
}

void Chart::setCursorX(std::optional<double> x)
{
    std::optional<double> snapped;
    if (m_cursorEnabled && x && std::isfinite(*x)) {
        const std::vector<double> xs = pointXs();
        // The nearest x, the lower one of two as near.
        const auto above = std::lower_bound(xs.begin(), xs.end(), *x);
        if (above == xs.begin() && above != xs.end())
            snapped = *above;
        else if (above == xs.end() && !xs.empty())
            snapped = xs.back();
        else if (above != xs.end())
            snapped = (*above - *x < *x - *(above - 1)) ? *above : *(above - 1);
    }
    if (snapped == m_cursorX)
        return;
    m_cursorX = snapped;
    update();
    QAccessibleValueChangeEvent event(this, cursorText());
    QAccessible::updateAccessibility(&event);
    emit cursorMoved(m_cursorX);
}

void Chart::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_cursorEnabled)
        return QWidget::mouseMoveEvent(event);
    const Layout layout = computeLayout();
    const QPointF at = event->position();
    if (!QRectF(layout.plot).contains(at) || layout.data.width() <= 0.0) {
        setCursorX(std::nullopt);
        return;
    }
    const double fraction = (at.x() - layout.data.left()) / layout.data.width();
    setCursorX(m_xAxis.valueAt(fraction));
}

void Chart::leaveEvent(QEvent* event)
{
    // The keyboard's cursor stays while the chart has the focus.
    if (m_cursorEnabled && !hasFocus())
        setCursorX(std::nullopt);
    QWidget::leaveEvent(event);
}

void Chart::keyPressEvent(QKeyEvent* event)
{
    if (!m_cursorEnabled)
        return QWidget::keyPressEvent(event);
    const std::vector<double> xs = pointXs();
    if (xs.empty())
        return QWidget::keyPressEvent(event);
    const auto at = m_cursorX ? std::lower_bound(xs.begin(), xs.end(), *m_cursorX) : xs.end();
    switch (event->key()) {
    case Qt::Key_Left:
        setCursorX(!m_cursorX ? xs.front() : at == xs.begin() ? *at : *(at - 1));
        break;
    case Qt::Key_Right:
        setCursorX(!m_cursorX ? xs.front() : (at == xs.end() || at + 1 == xs.end()) ? xs.back() : *(at + 1));
        break;
    case Qt::Key_Home:
        setCursorX(xs.front());
        break;
    case Qt::Key_End:
        setCursorX(xs.back());
        break;
    case Qt::Key_Escape:
        if (!m_cursorX)
            return QWidget::keyPressEvent(event);
        setCursorX(std::nullopt);
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    event->accept();
}

void Chart::drawCursor(QPainter& painter, const Layout& layout) const
{
    const double x = *m_cursorX;
    const double column = mapToData(layout.data, x, 0.0).x();
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.drawLine(QPointF(column, layout.plot.top()), QPointF(column, layout.plot.bottom()));
    for (const auto& curve : m_curves) {
        curve->binding().forEachPoint([&](double px, double py) {
            if (px != x)
                return;
            painter.setPen(QPen(curve->color().darker(130), 1));
            painter.setBrush(curve->color());
            painter.drawEllipse(mapToData(layout.data, px, py), 3.5, 3.5);
        });
    }

    const QString text = cursorText();
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(font(), this);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, text);
    QRectF box(0, 0, bounds.width() + 2 * Pad, bounds.height() + 2 * Pad);
    // Right of the line where it fits, else left of it; at the top of the plot area.
    const double left = column + Pad + box.width() <= layout.plot.right() ? column + Pad : column - Pad - box.width();
    box.moveTopLeft(QPointF(std::max<double>(layout.plot.left(), left), layout.plot.top() + Pad));
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(box.adjusted(Pad, Pad, -Pad, -Pad), Qt::AlignLeft | Qt::AlignTop, text);
}
