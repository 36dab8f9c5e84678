#include "ChartAccessible.h"

#include "AutoScale.h"
#include "Chart.h"

#include <QStringList>

namespace {

// The colour's SVG name where it has one, as a listener knows "red" but not "#ff0000".
QString colourName(const QColor& colour)
{
    const QColor opaque = colour.toRgb();
    for (const QString& name : QColor::colorNames()) {
        if (QColor(name).rgb() == opaque.rgb())
            return name;
    }
    return opaque.name();
}

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

ChartAccessible::ChartAccessible(Chart* chart)
    : QAccessibleWidget(chart, QAccessible::Chart)
{
}

QString ChartAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
        return describeChart(static_cast<const Chart&>(*widget()));
    return QAccessibleWidget::text(t);
}

QAccessibleInterface* ChartAccessible::factory(const QString&, QObject* object)
{
    if (auto* chart = qobject_cast<Chart*>(object))
        return new ChartAccessible(chart);
    return nullptr;
}

QString describeChart(const Chart& chart)
{
    QStringList curves;
    for (int i = 0; i < chart.curveCount(); ++i) {
        const ChartCurve& curve = chart.curve(i);
        int points = 0;
        curve.binding().forEachPoint([&](double, double) { ++points; });
        if (points == 0)
            continue;
        const CurveBinding* binding = &curve.binding();
        const DataBounds bounds = dataBounds(std::span(&binding, 1));
        const QString name = curve.name().isEmpty() ? QStringLiteral("Curve %1").arg(i + 1) : curve.name();
        curves << QStringLiteral("%1 (%2): %3 points, x %4 to %5, y %6 to %7.")
                      .arg(name, colourName(curve.color()), QString::number(points), number(bounds.x->min),
                           number(bounds.x->max), number(bounds.y->min), number(bounds.y->max));
    }
    return curves.isEmpty() ? QStringLiteral("No data.") : curves.join(QLatin1Char(' '));
}
