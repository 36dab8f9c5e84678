#include "chart/Chart.h"
#include "chart/ChartAccessible.h"
#include "chart/DataContainer.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace {

// The chart on its own knows only its curves: names, colours and points.
TEST(ChartDescription, TellsEachDrawingCurveByNameOrNumberWithColourAndRanges)
{
    Chart chart;
    DataContainer data;
    data.append({0.0, -1.5});
    data.append({2.0, 0.25});
    data.append({4.0, 3.0});

    ChartCurve& named = chart.addCurve();
    named.setName(QStringLiteral("Flow"));
    named.setColor(QColor(0x00, 0x00, 0xff));
    ChartCurve& unbound = chart.addCurve(); // draws nothing, so is not told
    unbound.setContainer(&data);
    ChartCurve& unnamed = chart.addCurve();
    unnamed.setColor(QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(describeChart(chart), QStringLiteral("No data."));

    for (ChartCurve* curve : {&named, &unnamed}) {
        curve->setContainer(&data);
        curve->setXColumn(1);
        curve->setYColumn(2);
        curve->setLastLine(2);
    }
    unnamed.setFirstLine(1);
    EXPECT_EQ(describeChart(chart), QStringLiteral("Flow (blue): 3 points, x 0 to 4, y -1.5 to 3. "
                                                   "Curve 3 (#123456): 2 points, x 2 to 4, y 0.25 to 3."));

    // A screen reader gets the same through the accessibility interface, which can be
    // overridden by a description set on the widget.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&chart);
    EXPECT_EQ(accessible->role(), QAccessible::Chart);
    EXPECT_EQ(accessible->text(QAccessible::Description), describeChart(chart));
    chart.setAccessibleDescription(QStringLiteral("Fixed."));
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("Fixed."));
}

// An application gives the words in its own language; colours it does not name keep theirs.
TEST(ChartDescription, UsesTheWordsItWasGiven)
{
    Chart chart;
    DataContainer data;
    data.append({1.0, 5.0});
    data.append({3.0, 7.0});
    ChartWording wording;
    wording.noData = QStringLiteral("Nic.");
    wording.unnamedCurve = QStringLiteral("Řada %1");
    wording.curve = QStringLiteral("%1 [%2] %3× <%4;%5> <%6;%7>");
    wording.colourName = [](const QColor& colour) { return colour == Qt::red ? QStringLiteral("rudá") : QString(); };
    chart.setWording(wording);
    EXPECT_EQ(describeChart(chart), QStringLiteral("Nic."));

    for (const QColor& colour : {QColor(Qt::red), QColor(Qt::blue)}) {
        ChartCurve& curve = chart.addCurve();
        curve.setColor(colour);
        curve.setContainer(&data);
        curve.setXColumn(1);
        curve.setYColumn(2);
        curve.setLastLine(1);
    }
    chart.curve(0).setName(QStringLiteral("Tlak %2")); // a name with a placeholder stays as it is
    EXPECT_EQ(describeChart(chart), QStringLiteral("Tlak %2 [rudá] 2× <1;3> <5;7> Řada 2 [blue] 2× <1;3> <5;7>"));
}

} // namespace
