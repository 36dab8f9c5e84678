#include "MeasurementPicture.h"

#include "ChartSettings.h"
#include "StepResponse.h"

#include <QPainter>

MeasurementPicture::MeasurementPicture(const Chart &shown, QSize chartSize, const Measurement &measurement)
{
    applyChartSettings(m_chart, m_containerA, m_containerB);
    // The window fits its font to its controls; the picture's labels are the ones on screen.
    m_chart.xAxis().setLabelFont(shown.xAxis().labelFont());
    m_chart.yAxis().setLabelFont(shown.yAxis().labelFont());
    m_chart.resize(chartSize);
    ShowStepResponse(m_chart, m_containerA, m_containerB, measurement);
}

QSize MeasurementPicture::size() const
{
    return m_chart.size();
}

void MeasurementPicture::paint(QPainter &painter)
{
    m_chart.render(&painter);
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
