#include "export/MeasurementPicture.h"

#include "appcore/MeasurementFileName.h"
#include "display/ChartSettings.h"
#include "display/StepResponse.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Around the caption and between its lines, in pixels.
constexpr int CaptionPad = 6;
constexpr int LineGap = 2;
// Thick enough for lime on white to be seen.
constexpr int SwatchPenWidth = 3;

} // namespace

MeasurementPicture::MeasurementPicture(const Chart &shown, QSize chartSize, QSize bound, const Measurement &measurement)
{
    applyChartSettings(m_chart, m_containerA, m_containerB);
    // The window fits its font to its controls; the picture's labels are the ones on screen.
    m_chart.xAxis().setLabelFont(shown.xAxis().labelFont());
    m_chart.yAxis().setLabelFont(shown.yAxis().labelFont());
    // The labels' font, so that an SVG viewer, which reads points as pixels, scales both alike.
    m_captionFont = shown.xAxis().labelFont();

    // A chart made larger than the bound is laid out anew at the bound, not scaled down.
    const int width = std::min(chartSize.width(), bound.width());
    m_captionHeight = layOutCaption(measurement, width);
    m_chart.resize(width, std::max(0, std::min(chartSize.height(), bound.height() - m_captionHeight)));
    ShowStepResponse(m_chart, m_containerA, m_containerB, measurement);
}

int MeasurementPicture::layOutCaption(const Measurement &measurement, int width)
{
    const QFontMetrics metrics(m_captionFont);
    const int swatchLength = 2 * metrics.height();
    for (int i = 0; i < m_chart.curveCount(); ++i)
        m_caption.push_back({m_chart.curve(i).color(), m_chart.curve(i).name(), {}, 0});
    if (const auto &trigger = measurement.trigger()) {
        const QDateTime time = MeasurementFileName::triggerTime(*trigger);
        m_caption.push_back(
            {{}, tr("Žádané hodnoty: A %1, B %2").arg(trigger->setpoints.a).arg(trigger->setpoints.b), {}, 0});
        //: How the caption writes the trigger's date and time, in QDateTime::toString()'s format.
        const QString format = tr("d. M. yyyy H:mm:ss");
        m_caption.push_back({{}, tr("Spuštěno %1").arg(time.toString(format)), {}, 0});
    } else {
        // Records no trigger asked for: no set-points or time of one to name.
        m_caption.push_back({{}, tr("Záznamy bez spuštění"), {}, 0});
    }

    // Left to right, a new line where the next piece would not fit the width.
    const int itemGap = 2 * metrics.height();
    const int right = width - CaptionPad;
    QPoint at(CaptionPad, CaptionPad);
    for (CaptionItem &item : m_caption) {
        item.width = metrics.horizontalAdvance(item.text);
        if (item.swatch.isValid())
            item.width += swatchLength + metrics.horizontalAdvance(QLatin1Char(' '));
        if (at.x() > CaptionPad && at.x() + item.width > right)
            at = QPoint(CaptionPad, at.y() + metrics.height() + LineGap);
        item.at = at;
        at.rx() += item.width + itemGap;
    }
    return at.y() + metrics.height() + CaptionPad;
}

QSize MeasurementPicture::size() const
{
    return {m_chart.width(), m_chart.height() + m_captionHeight};
}

void MeasurementPicture::paint(QPainter &painter)
{
    m_chart.render(&painter);
    painter.save();
    painter.translate(0, m_chart.height());
    paintCaption(painter);
    painter.restore();
}

void MeasurementPicture::paintCaption(QPainter &painter) const
{
    painter.fillRect(QRect(0, 0, m_chart.width(), m_captionHeight), m_chart.backgroundColor());
    painter.setFont(m_captionFont);
    const QFontMetrics metrics(m_captionFont);
    const int swatchLength = 2 * metrics.height();
    for (const CaptionItem &item : m_caption) {
        int x = item.at.x();
        if (item.swatch.isValid()) {
            const int middle = item.at.y() + metrics.height() / 2;
            painter.setPen(QPen(item.swatch, SwatchPenWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(x, middle, x + swatchLength, middle);
            x += swatchLength + metrics.horizontalAdvance(QLatin1Char(' '));
        }
        painter.setPen(Qt::black);
        painter.drawText(QPoint(x, item.at.y() + metrics.ascent()), item.text);
    }
}

QImage MeasurementPicture::toImage(qreal devicePixelRatio)
{
    QImage image(size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    return image;
}
