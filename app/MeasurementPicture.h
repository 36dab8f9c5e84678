#pragma once

#include "Chart.h"
#include "DataContainer.h"
#include "Measurement.h"

#include <QImage>
#include <QSize>

class QPainter;

// The exported picture of a measurement, drawn apart from the window: a chart of its own, set
// up as the window's and loaded with the measurement's samples, so that what a file or the
// clipboard gets does not depend on what the window draws by then.
class MeasurementPicture {
public:
    // `shown` is the window's chart, for the labels' font; `chartSize` the size to draw at.
    MeasurementPicture(const Chart &shown, QSize chartSize, const Measurement &measurement);
    MeasurementPicture(const MeasurementPicture &) = delete;
    MeasurementPicture &operator=(const MeasurementPicture &) = delete;

    QSize size() const;
    // Onto a painter whose device is at least size() large, from its origin.
    void paint(QPainter &painter);
    // White underneath; `devicePixelRatio` pixels for each of size()'s.
    QImage toImage(qreal devicePixelRatio);

private:
    DataContainer m_containerA;
    DataContainer m_containerB;
    Chart m_chart; // declared last: goes before the containers it points into
};
