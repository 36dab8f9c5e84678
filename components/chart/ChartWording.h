#pragma once

#include <QColor>
#include <QString>

#include <functional>

// The words of a chart's description for screen readers, so that an application can give them
// in its own language; English unless it does. Placeholders are QString::arg's.
struct ChartWording {
    // When no curve draws anything.
    QString noData = QStringLiteral("No data.");
    // A curve without a name; %1 is its number, from 1.
    QString unnamedCurve = QStringLiteral("Curve %1");
    // A curve that draws something: %1 its name, %2 its colour, %3 how many points it has,
    // %4 to %5 the range of their x, %6 to %7 that of their y.
    QString curve = QStringLiteral("%1 (%2): %3 points, x %4 to %5, y %6 to %7.");
    // A colour as a listener knows it; where this is unset or returns nothing, the colour's
    // SVG name ("red"), or else its #rrggbb.
    std::function<QString(const QColor&)> colourName;
};
