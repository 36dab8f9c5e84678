// The chart as the window shows it: a real widget, set up and loaded like the
// application does, rendered off screen and checked pixel by pixel.
#include "chart/Chart.h"
#include "chart/DataContainer.h"
#include "chart/DataRow.h"
#include "display/ChartSettings.h"
#include "display/StepResponse.h"
#include "ValueRangePrinter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

bool isRed(QRgb c)
{
    return qRed(c) >= 200 && qGreen(c) <= 80 && qBlue(c) <= 80;
}

bool isLime(QRgb c)
{
    return qGreen(c) >= 200 && qRed(c) <= 80 && qBlue(c) <= 80;
}

int countPixels(const QImage& image, const std::function<bool(QRgb)>& test, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

SampleStore samples(const std::function<int(int)>& a, const std::function<int(int)>& b)
{
    SampleStore store;
    for (int i = 0; i < SampleStore::Capacity; ++i) {
        store.SamplesA[static_cast<std::size_t>(i)] = a(i);
        store.SamplesB[static_cast<std::size_t>(i)] = b(i);
    }
    store.SampleCount = SampleStore::PairsShown;
    return store;
}

Measurement measured(const SampleStore& store)
{
    return Measurement(store, std::nullopt, "test");
}

// Motor A rises 10..168, motor B falls 100..21; they meet at sample 30 (value 70).
SampleStore crossingSamples()
{
    return samples([](int i) { return 10 + 2 * i; }, [](int i) { return 100 - i; });
}

class RenderedChart : public ::testing::Test {
protected:
    RenderedChart()
    {
        applyChartSettings(chart, containerA, containerB);
        chart.resize(721, 361);
    }

    QImage render() { return chart.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Pixels the curves may cover: the plot area as whole pixels.
    QRect plotPixels() const
    {
        const QRectF area = chart.plotArea();
        return QRect(QPoint(int(area.left()), int(area.top())),
                     QPoint(int(std::ceil(area.right())) - 1, int(std::ceil(area.bottom())) - 1));
    }

    // Whether a pixel passing the test lies within `reach` rows of where the chart
    // maps the point, in the column of the point.
    bool curveNear(const QImage& image, double x, double y, const std::function<bool(QRgb)>& test, int reach = 2) const
    {
        const QRect plot = plotPixels();
        const QPointF p = chart.mapToWidget(x, y);
        const int column = std::clamp(int(std::floor(p.x())), plot.left(), plot.right());
        const int row = int(std::floor(p.y()));
        for (int r = std::max(plot.top(), row - reach); r <= std::min(plot.bottom(), row + reach); ++r)
            if (test(image.pixel(column, r)))
                return true;
        return false;
    }

    DataContainer containerA;
    DataContainer containerB;
    Chart chart; // declared last: goes before the containers it points to
};

} // namespace

TEST_F(RenderedChart, BeforeTheFirstMeasurementShowsOnlyEmptyAxes)
{
    const QImage image = render();
    ASSERT_EQ(image.size(), QSize(721, 361));

    EXPECT_EQ(chart.xAxis().range(), (ValueRange{0, 10}));
    EXPECT_EQ(chart.yAxis().range(), (ValueRange{0, 10}));
    EXPECT_EQ(countPixels(image, isRed, image.rect()), 0);
    EXPECT_EQ(countPixels(image, isLime, image.rect()), 0);

    const QRect plot = plotPixels();
    ASSERT_GT(plot.width(), 600);
    ASSERT_GT(plot.height(), 280);
    const auto white = [](QRgb c) { return c == qRgb(255, 255, 255); };
    EXPECT_EQ(countPixels(image, white, plot), plot.width() * plot.height()) << "no grid, no curves";
    EXPECT_TRUE(white(image.pixel(image.width() - 1, 0)));
    EXPECT_TRUE(white(image.pixel(0, image.height() - 1))) << "no border";
    // The axis lines run along the left and bottom edges of the plot area.
    EXPECT_EQ(image.pixel(plot.left() - 1, plot.center().y()), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(plot.center().x(), plot.bottom() + 1), qRgb(0, 0, 0));
}

TEST_F(RenderedChart, CurvesFollowTheSamplesWithLimeOverRed)
{
    const SampleStore store = crossingSamples();
    ShowStepResponse(chart, containerA, containerB, measured(store));
    const QImage image = render();

    EXPECT_EQ(chart.xAxis().range(), (ValueRange{0, 79}));
    EXPECT_EQ(chart.yAxis().range(), (ValueRange{10, 168}));

    for (int i = 0; i < SampleStore::PairsShown; ++i) {
        const double a = store.SamplesA[static_cast<std::size_t>(i)];
        const double b = store.SamplesB[static_cast<std::size_t>(i)];
        EXPECT_TRUE(curveNear(image, i, b, isLime)) << "motor B at sample " << i;
        // Near the crossing the lime curve covers the red one.
        if (std::abs(chart.mapToWidget(i, a).y() - chart.mapToWidget(i, b).y()) > 6) {
            EXPECT_TRUE(curveNear(image, i, a, isRed)) << "motor A at sample " << i;
        }
    }
    const QPointF crossing = chart.mapToWidget(30, 70);
    const QRgb atCrossing = image.pixel(int(crossing.x()), int(crossing.y()));
    EXPECT_TRUE(isLime(atCrossing)) << std::hex << atCrossing;

    // Nothing of either curve outside the plot area.
    QImage outside = image;
    const QRect plot = plotPixels();
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        for (int x = plot.left(); x <= plot.right(); ++x)
            outside.setPixel(x, y, qRgb(255, 255, 255));
    EXPECT_EQ(countPixels(outside, isRed, outside.rect()), 0);
    EXPECT_EQ(countPixels(outside, isLime, outside.rect()), 0);
}

TEST_F(RenderedChart, EqualSamplesDrawOneLimeLineAtMidHeight)
{
    ShowStepResponse(chart, containerA, containerB,
                     measured(samples([](int) { return 100; }, [](int) { return 100; })));
    const QImage image = render();

    EXPECT_EQ(chart.yAxis().range(), (ValueRange{100, 100}));
    const QRect plot = plotPixels();
    const QRectF area = chart.plotArea();
    EXPECT_DOUBLE_EQ(chart.mapToWidget(40, 100).y(), area.center().y());

    EXPECT_EQ(countPixels(image, isRed, image.rect()), 0) << "the lime curve covers the red one";
    const int row = int(std::floor(area.center().y()));
    // From the first sample to the last, which lie just inside the axis lines.
    const int first = int(std::floor(chart.mapToWidget(0, 100).x()));
    const int last = int(std::floor(chart.mapToWidget(79, 100).x()));
    ASSERT_LE(first - plot.left(), chart.curveInset());
    ASSERT_LE(plot.right() - last, chart.curveInset());
    const QRect line(first, row, last - first + 1, 1);
    EXPECT_EQ(countPixels(image, isLime, line), line.width()) << "one unbroken line across the plot";
    const QRect above(plot.left(), plot.top(), plot.width(), row - 2 - plot.top());
    const QRect below(plot.left(), row + 3, plot.width(), plot.bottom() - row - 2);
    EXPECT_EQ(countPixels(image, isLime, above) + countPixels(image, isLime, below), 0);
}

TEST_F(RenderedChart, CurvesOnTheRangesEdgesKeepTheirWholePenClearOfTheAxis)
{
    // Motor A sits at the lowest value, then runs clipped at the highest; motor B in between.
    ShowStepResponse(chart, containerA, containerB,
                     measured(samples([](int i) { return i < 40 ? 0 : 255; }, [](int) { return 120; })));
    const QImage image = render();
    ASSERT_EQ(chart.yAxis().range(), (ValueRange{0, 255})) << "the range stays lowest..highest";
    const QRect plot = plotPixels();
    const int axisRow = plot.bottom() + 1;
    const int penWidth = chart.curve(0).penWidth();

    // Rows of the long (labelled) tick marks left of the axis line, top to bottom.
    std::vector<int> majorTickRows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(plot.left() - 5, y) == qRgb(0, 0, 0))
            majorTickRows.push_back(y);
    ASSERT_EQ(majorTickRows.size(), 11u);

    const auto redRows = [&](int column) {
        std::vector<int> rows;
        for (int y = 0; y < image.height(); ++y)
            if (isRed(image.pixel(column, y)))
                rows.push_back(y);
        return rows;
    };
    struct Case {
        const char* name;
        double sample;
        double value;
    };
    const Case cases[] = {{"the lowest", 20, 0}, {"the highest", 60, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int column = int(std::floor(chart.mapToWidget(c.sample, c.value).x()));
        const std::vector<int> rows = redRows(column);
        ASSERT_EQ(int(rows.size()), penWidth) << "a whole pen, not a clipped half";
        EXPECT_EQ(rows.back() - rows.front() + 1, penWidth) << "in one piece";
        EXPECT_GE(rows.front(), plot.top());
        // A white row between the curve and the axis line: it reads as a curve, not as the axis.
        EXPECT_LE(rows.back(), axisRow - 2);
        EXPECT_EQ(image.pixel(column, axisRow), qRgb(0, 0, 0)) << "the axis line is whole under it";

        // The labelled tick of that value is level with the curve, so the labels tell the truth.
        const int tickY = c.value == 0 ? majorTickRows.back() : majorTickRows.front();
        EXPECT_LE(std::abs(tickY - (rows.front() + rows.back()) / 2), 1) << "tick at row " << tickY;
    }
}

TEST_F(RenderedChart, LoadingTheSameSamplesAgainGivesTheSameImage)
{
    const SampleStore store = crossingSamples();
    ShowStepResponse(chart, containerA, containerB, measured(store));
    const QImage first = render();
    ShowStepResponse(chart, containerA, containerB, measured(store));
    const QImage second = render();
    EXPECT_TRUE(first == second);

    // Another measurement in between leaves no trace either.
    ShowStepResponse(chart, containerA, containerB,
                     measured(samples([](int i) { return 255 - i; }, [](int) { return 3; })));
    const QImage other = render();
    EXPECT_FALSE(first == other);
    ShowStepResponse(chart, containerA, containerB, measured(store));
    EXPECT_TRUE(first == render());
}

TEST_F(RenderedChart, LoaderFillsContainersAndBindsBothCurves)
{
    // A curve added by someone else is unbound as well.
    ChartCurve& extra = chart.addCurve();
    extra.setContainer(&containerA);
    extra.setColor(Qt::blue);
    extra.setXColumn(1);
    extra.setYColumn(2);
    extra.setLastLine(10);

    const SampleStore store = crossingSamples();
    ShowStepResponse(chart, containerA, containerB, measured(store));

    ASSERT_EQ(containerA.rowCount(), 80);
    ASSERT_EQ(containerB.rowCount(), 80);
    for (int i = 0; i < 80; ++i) {
        ASSERT_EQ(containerA.row(i).columnCount(), 2);
        EXPECT_EQ(containerA.row(i).value(1), i);
        EXPECT_EQ(containerA.row(i).value(2), 10 + 2 * i);
        EXPECT_EQ(containerB.row(i).value(1), i);
        EXPECT_EQ(containerB.row(i).value(2), 100 - i);
    }
    for (int c = 0; c < 2; ++c) {
        const ChartCurve& curve = chart.curve(c);
        EXPECT_EQ(curve.xColumn(), 1);
        EXPECT_EQ(curve.yColumn(), 2);
        EXPECT_EQ(curve.firstLine(), 0);
        EXPECT_EQ(curve.lastLine(), 79);
    }
    EXPECT_EQ(chart.curve(0).container(), &containerA);
    EXPECT_EQ(chart.curve(1).container(), &containerB);
    EXPECT_FALSE(extra.drawsSomething());
    EXPECT_TRUE(chart.xAxis().autoScale());
    EXPECT_TRUE(chart.yAxis().autoScale());

    const auto blue = [](QRgb c) { return qBlue(c) >= 200 && qRed(c) <= 80 && qGreen(c) <= 80; };
    EXPECT_EQ(countPixels(render(), blue, plotPixels()), 0);
}

TEST(StepResponseLoader, RefusesAChartWithoutItsTwoCurves)
{
    Chart chart;
    DataContainer a;
    DataContainer b;
    a.append(DataRow{1, 2});
    chart.addCurve();
    EXPECT_THROW(ShowStepResponse(chart, a, b, measured(SampleStore{})), std::invalid_argument);
    EXPECT_EQ(a.rowCount(), 1) << "nothing touched";
    EXPECT_EQ(chart.curve(0).xColumn(), 0);
}

namespace {

// Counts paints and notes whether the chart was fully loaded when each began.
class PaintWatcher : public QObject {
public:
    explicit PaintWatcher(Chart& chart)
        : chart_(chart)
    {
        chart.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            loadedAtEveryPaint = loadedAtEveryPaint && chart_.curve(0).drawsSomething()
                              && chart_.curve(1).drawsSomething() && chart_.yAxis().autoScale();
        }
        return false;
    }

    // Runs the event loop until a paint arrives; false after five seconds without one.
    bool waitForPaint()
    {
        const int before = paints;
        const QDeadlineTimer deadline(5000);
        while (paints == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return paints > before;
    }

    int paints = 0;
    bool loadedAtEveryPaint = true;

private:
    Chart& chart_;
};

} // namespace

TEST_F(RenderedChart, LoadingRepaintsOnceAfterwardsNeverHalfway)
{
    PaintWatcher watcher(chart);
    chart.show();
    ASSERT_TRUE(watcher.waitForPaint());

    watcher.paints = 0;
    watcher.loadedAtEveryPaint = true;
    ShowStepResponse(chart, containerA, containerB, measured(crossingSamples()));
    EXPECT_EQ(watcher.paints, 0) << "painted while loading";
    ASSERT_TRUE(watcher.waitForPaint());
    QCoreApplication::processEvents();
    EXPECT_EQ(watcher.paints, 1) << "a dozen changes, one repaint";
    EXPECT_TRUE(watcher.loadedAtEveryPaint);
}

int main(int argc, char** argv)
{
    // No display needed: render off screen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

namespace {

bool isBlue(QRgb c)
{
    return qBlue(c) >= 200 && qRed(c) <= 80 && qGreen(c) <= 80;
}

} // namespace

// A third curve over the loaded ones, as an application draws a model over the samples: dashed,
// its points between the samples, and the cursor reading at the samples only.
TEST_F(RenderedChart, ADashedOverlayAndTheCursorThatStopsAtTheSamples)
{
    ShowStepResponse(chart, containerA, containerB, measured(crossingSamples()));
    DataContainer overlay;
    for (int i = 0; i <= 2 * 79; ++i)
        overlay.append(DataRow{i / 2.0, 150.0});
    ChartCurve& dashed = chart.addCurve();
    dashed.setContainer(&overlay);
    dashed.setColor(Qt::blue);
    dashed.setPenWidth(2);
    dashed.setCursorStops(false);
    dashed.setFirstLine(0);
    dashed.setLastLine(overlay.rowCount() - 1);
    dashed.setXColumn(1);
    dashed.setYColumn(2);

    // Along its row, blue with gaps when dashed, without when solid.
    const auto gapsAlong = [&](const QImage& image) {
        const int row = int(std::floor(chart.mapToWidget(0, 150).y()));
        const int from = int(chart.mapToWidget(40, 150).x()), to = int(chart.mapToWidget(70, 150).x());
        int blue = 0, gaps = 0;
        for (int x = from; x <= to; ++x) {
            const bool here = isBlue(image.pixel(x, row)) || isBlue(image.pixel(x, row + 1));
            blue += here ? 1 : 0;
            gaps += here ? 0 : 1;
        }
        return std::make_pair(blue, gaps);
    };
    // Left out of the scaling, it leaves the axes to the samples even where it passes them.
    dashed.setAutoScaled(false);
    overlay.row(0) = DataRow{0.0, 500.0};
    EXPECT_EQ((render(), chart.yAxis().range()), (ValueRange{10, 168}));
    dashed.setAutoScaled(true);
    EXPECT_EQ((render(), chart.yAxis().range()), (ValueRange{10, 500}));
    overlay.row(0) = DataRow{0.0, 150.0};
    const auto solid = gapsAlong(render());
    EXPECT_GT(solid.first, 0);
    EXPECT_EQ(solid.second, 0);
    dashed.setPenStyle(Qt::DashLine);
    const auto broken = gapsAlong(render());
    EXPECT_GT(broken.first, 0);
    EXPECT_GT(broken.second, 0);

    // The cursor: off by default; on, it snaps to the nearest sample of the curves that stop it.
    EXPECT_EQ(chart.focusPolicy(), Qt::NoFocus);
    chart.setCursorX(12.0);
    EXPECT_EQ(chart.cursorX(), std::nullopt) << "not while disabled";
    chart.setCursorEnabled(true);
    EXPECT_EQ(chart.focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(chart.hasMouseTracking());
    chart.setCursorText([](double x) { return QStringLiteral("x = %1").arg(x); });
    const QImage before = render();
    for (const auto& [asked, snapped] :
         {std::pair{12.4, 12.0}, {12.5, 12.0}, {12.6, 13.0}, {-5.0, 0.0}, {500.0, 79.0}}) {
        chart.setCursorX(asked);
        EXPECT_EQ(chart.cursorX(), snapped) << asked;
    }
    chart.setCursorX(40.0);
    EXPECT_EQ(chart.cursorText(), QStringLiteral("x = 40"));
    const QImage with = render();
    // A grey line at its x, from top to bottom of the plot area, where the curves are not.
    const int column = int(std::floor(chart.mapToWidget(40, 0).x()));
    const QRect plot = plotPixels();
    int grey = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
        const QRgb c = with.pixel(column, y);
        grey += (qRed(c) < 200 && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) ? 1 : 0;
    }
    EXPECT_GT(grey, plot.height() / 2);
    EXPECT_NE(before, with);
    chart.setCursorX(std::nullopt);
    EXPECT_EQ(render(), before);
    EXPECT_TRUE(chart.cursorText().isEmpty());
}

// A logarithmic x axis, as a Bode plot has it: scaled to the data by ratio, a line that is
// straight in log x drawn straight, and the pointer read back through the logarithm.
TEST(LogarithmicChart, ScalesMapsAndReadsByTheLogarithm)
{
    DataContainer line;
    for (int i = 0; i <= 40; ++i) {
        const double x = 0.02 * std::pow(10.0, i / 10.0); // 0.02 to 200
        line.append(DataRow{x, std::log10(x)});
    }
    Chart chart;
    chart.resize(600, 300);
    ChartCurve& curve = chart.addCurve();
    curve.setContainer(&line);
    curve.setColor(Qt::blue);
    curve.setFirstLine(0);
    curve.setLastLine(line.rowCount() - 1);
    curve.setXColumn(1);
    curve.setYColumn(2);
    chart.xAxis().setScale(ChartAxis::Scale::Logarithmic);
    chart.xAxis().setAutoScale(true);
    chart.yAxis().setAutoScale(true);

    const QImage image = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NEAR(chart.xAxis().min(), 0.02, 1e-12);
    EXPECT_NEAR(chart.xAxis().max(), 200.0, 1e-9);
    // Each decade as wide as the next: x = 0.2, 2, 20 a quarter apart.
    const QRectF plot = chart.plotArea();
    const double quarter = (chart.mapToWidget(200, 0).x() - chart.mapToWidget(0.02, 0).x()) / 4;
    EXPECT_NEAR(chart.mapToWidget(2, 0).x() - chart.mapToWidget(0.2, 0).x(), quarter, 1e-9);
    EXPECT_NEAR(chart.mapToWidget(20, 0).x() - chart.mapToWidget(2, 0).x(), quarter, 1e-9);
    // y = log10 x is a straight line: blue halfway along it, at the middle of both axes.
    const QPointF middle = chart.mapToWidget(2, std::log10(2.0));
    EXPECT_NEAR(middle.x(), plot.center().x(), 1.5);
    EXPECT_NEAR(middle.y(), plot.center().y(), 1.5);
    bool blue = false;
    for (int dy = -2; dy <= 2; ++dy)
        blue = blue || isBlue(image.pixel(int(middle.x()), int(middle.y()) + dy));
    EXPECT_TRUE(blue);

    // The cursor snaps to the point nearest the pointer, read through the logarithm.
    chart.setCursorEnabled(true);
    const QPointF at = chart.mapToWidget(2.1, 0);
    QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
    ASSERT_TRUE(chart.cursorX());
    EXPECT_NEAR(*chart.cursorX(), 2.0, 1e-9);

    // A point at x = 0 has no place on it: the axis keeps its range.
    line.append(DataRow{0.0, 0.0});
    curve.setLastLine(line.rowCount() - 1);
    chart.grab();
    EXPECT_NEAR(chart.xAxis().min(), 0.02, 1e-12);
}
