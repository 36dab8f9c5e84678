#pragma once

#include "chart/Chart.h"
#include "chart/DataContainer.h"
#include "link/Measurement.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

// The exported picture of a measurement, drawn apart from the window: a chart of its own, set
// up as the window's and loaded with the measurement's samples, so that what a file or the
// clipboard gets does not depend on what the window draws by then; and under it a caption that
// says what it shows: which curve is which motor, the set-points and the time of the trigger, or
// that the records came without one.
class MeasurementPicture {
    Q_DECLARE_TR_FUNCTIONS(MeasurementPicture)
public:
    // `shown` is the window's chart, for the labels' font; `chartSize` the size to draw it at,
    // made smaller where the picture would not fit `bound` with its caption.
    MeasurementPicture(const Chart &shown, QSize chartSize, QSize bound, const Measurement &measurement);
    MeasurementPicture(const MeasurementPicture &) = delete;
    MeasurementPicture &operator=(const MeasurementPicture &) = delete;

    // The chart and the caption under it.
    QSize size() const;
    // Onto a painter whose device is at least size() large, from its origin.
    void paint(QPainter &painter);
    // `devicePixelRatio` pixels for each of size()'s.
    QImage toImage(qreal devicePixelRatio);

private:
    // A piece of the caption: a short line in a curve's colour before its name, or plain text.
    struct CaptionItem {
        QColor swatch; // invalid: none
        QString text;
        QPoint at; // top left, from the caption's top left
        int width = 0;
    };

    // Lays the caption out for the given width; returns its height.
    int layOutCaption(const Measurement &measurement, int width);
    void paintCaption(QPainter &painter) const;

    DataContainer m_containerA;
    DataContainer m_containerB;
    Chart m_chart; // declared after the containers: goes before them
    QFont m_captionFont;
    std::vector<CaptionItem> m_caption;
    int m_captionHeight = 0;
};
