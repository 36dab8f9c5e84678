#pragma once

#include "chart/DataContainer.h"
#include "link/Measurement.h"

#include <QObject>

#include <optional>

class Chart;
class QAction;
class QWidget;

// A measurement kept on the main chart for comparison: thinner dashed curves in darker red
// and green, behind the live ones, until "Zrušit referenci". "Nastavit jako referenci"
// (Ctrl+R) takes the measurement drawn.
class ReferenceCurves : public QObject {
    Q_OBJECT
public:
    ReferenceCurves(QWidget *window, Chart *chart);

    void retranslate();
    QAction *setAction() const { return m_set; }
    QAction *clearAction() const { return m_clear; }

    // What the chart draws now, which "Nastavit jako referenci" would take.
    void setDrawn(const Measurement &measurement);
    void setReference(const Measurement &measurement);
    void clear();
    const std::optional<Measurement> &reference() const { return m_reference; }

signals:
    void changed(const std::optional<Measurement> &reference);

private:
    void show();

    Chart *m_chart;
    QAction *m_set;
    QAction *m_clear;
    DataContainer m_a;
    DataContainer m_b;
    int m_firstCurve;
    Measurement m_drawn;
    std::optional<Measurement> m_reference;
};
