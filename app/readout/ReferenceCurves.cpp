#include "readout/ReferenceCurves.h"

#include "chart/Chart.h"
#include "display/CurveColours.h"
#include "display/CurveLoader.h"
#include "widgets/WindowCommand.h"

#include <QAction>

ReferenceCurves::ReferenceCurves(QWidget *window, Chart *chart)
    : QObject(window)
    , m_chart(chart)
    , m_firstCurve(chart->curveCount())
{
    // Darker than the live red and lime, and dashed and thinner: told apart without colour too.
    for (const auto &[container, colour] :
         {std::pair{&m_a, CurveColours::ReferenceA}, std::pair{&m_b, CurveColours::ReferenceB}}) {
        ChartCurve &curve = chart->addCurve();
        curve.setContainer(container);
        curve.setColor(colour);
        curve.setPenWidth(1);
        curve.setPenStyle(Qt::DashLine);
        curve.setBehind(true);
        curve.resetBinding();
    }
    m_set = windowCommand(this, window, chart, QKeySequence(Qt::CTRL | Qt::Key_R));
    m_set->setEnabled(false);
    m_clear = windowCommand(this, window, chart);
    m_clear->setEnabled(false);
    retranslate();
    connect(m_set, &QAction::triggered, this, [this] { setReference(m_drawn); });
    connect(m_clear, &QAction::triggered, this, &ReferenceCurves::clear);
}

void ReferenceCurves::retranslate()
{
    m_set->setText(tr("Nastavit jako referenci"));
    m_clear->setText(tr("Zrušit referenci"));
    m_chart->curve(m_firstCurve).setName(tr("Reference A"));
    m_chart->curve(m_firstCurve + 1).setName(tr("Reference B"));
}

void ReferenceCurves::setDrawn(const Measurement &measurement)
{
    m_drawn = measurement;
    m_set->setEnabled(measurement.pairs().size() > 0);
}

void ReferenceCurves::setReference(const Measurement &measurement)
{
    m_reference = measurement;
    show();
}

void ReferenceCurves::clear()
{
    m_reference.reset();
    show();
}

void ReferenceCurves::show()
{
    ChartCurve &a = m_chart->curve(m_firstCurve);
    ChartCurve &b = m_chart->curve(m_firstCurve + 1);
    if (m_reference) {
        const Measurement::Curves drawn = m_reference->drawn();
        loadSamples(a, m_a, drawn.a);
        loadSamples(b, m_b, drawn.b);
    } else {
        a.resetBinding();
        b.resetBinding();
        m_a.clear();
        m_b.clear();
    }
    m_chart->xAxis().setAutoScale(true);
    m_chart->yAxis().setAutoScale(true);
    m_chart->update();
    m_clear->setEnabled(m_reference.has_value());
    emit changed(m_reference);
}
