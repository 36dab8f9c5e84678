#pragma once

#include <QAccessibleWidget>

class Chart;

// What a screen reader learns of a chart: its accessible name, the role of a chart, and as
// description the curves it draws with their colours and the ranges of their points.
class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(Chart* chart);

    QString text(QAccessible::Text t) const override;

    // Serves every Chart; installed once by the first chart.
    static QAccessibleInterface* factory(const QString& className, QObject* object);
};

// "No data." or, per curve that draws something, e.g. "Curve (red): 80 points, x 0 to 79,
// y 3 to 255." Unnamed curves are "Curve 1", "Curve 2", ... by index. In the chart's own
// words where it was given them (Chart::setWording).
QString describeChart(const Chart& chart);
