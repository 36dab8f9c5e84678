#include "chart/ChartAccessible.h"

#include "chart/AutoScale.h"
#include "chart/Chart.h"

#include <QStringList>

namespace {

// The colour's SVG name where it has one, as a listener knows "red" but not "#ff0000".
QString svgColourName(const QColor& colour)
{
    const QColor opaque = colour.toRgb();
    for (const QString& name : QColor::colorNames()) {
        if (QColor(name).rgb() == opaque.rgb())
            return name;
    }
    return opaque.name();
}

QString colourName(const ChartWording& wording, const QColor& colour)
{
    const QString given = wording.colourName ? wording.colourName(colour) : QString();
    return given.isEmpty() ? svgColourName(colour) : given;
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
    // What the cursor reads, as a screen reader announces a changed value.
    if (t == QAccessible::Value)
        return static_cast<const Chart&>(*widget()).cursorText();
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
    const ChartWording& wording = chart.wording();
    QStringList curves;
    for (int i = 0; i < chart.curveCount(); ++i) {
        const ChartCurve& curve = chart.curve(i);
        int points = 0;
        curve.binding().forEachPoint([&](double, double) { ++points; });
        if (points == 0)
            continue;
        const CurveBinding* binding = &curve.binding();
        const DataBounds bounds = dataBounds(std::span(&binding, 1));
        const QString name = curve.name().isEmpty() ? wording.unnamedCurve.arg(i + 1) : curve.name();
        curves << wording.curve.arg(name, colourName(wording, curve.color()), QString::number(points),
                                    number(bounds.x->min), number(bounds.x->max), number(bounds.y->min),
                                    number(bounds.y->max));
    }
    return curves.isEmpty() ? wording.noData : curves.join(QLatin1Char(' '));
}
