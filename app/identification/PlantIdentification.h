#pragma once

#include "chart/DataContainer.h"
#include "analysis/Identification.h"
#include "identification/IdentificationWindow.h"
#include "link/Measurement.h"

#include <QObject>
#include <QPointer>

#include <optional>

class Chart;
class ChartCurve;
class QAction;
class QWidget;

// The plant behind the drawn measurement, for the window: "Zobrazit model" (Ctrl+M) draws each
// motor's identified model dashed in its curve's colour over the chart, "Identifikace…"
// (Ctrl+I) opens the identification window beside the main one, and the chart's cursor reads
// both motors (and their models, when shown) at the sample under the pointer or the keyboard's
// cursor. The sample period lives here too: the window's field changes it, the setting keeps
// it, and whoever shows times follows samplePeriodChanged.
//
// Identifying is left out of the chart's load: a new measurement only drops the old results,
// and they are computed after the load, and only while the models are shown or the window is
// open.
class PlantIdentification : public QObject {
    Q_OBJECT
public:
    // Adds the model curves to `chart` (after its measured curves) and the two actions to
    // `window` (shortcuts) and `chart` (context menu).
    PlantIdentification(QWidget *window, Chart *chart);

    // The measurement the chart has just drawn.
    void setMeasurement(const Measurement &measurement);
    void retranslate();

    QAction *modelAction() const { return m_showModel; }
    QAction *windowAction() const { return m_openWindow; }
    // Null until first opened.
    IdentificationWindow *identificationWindow() const { return m_window; }
    ChartCurve &modelCurve(int motor) const;

    std::optional<double> samplePeriod() const { return m_periodMs; }
    void setSamplePeriod(std::optional<double> periodMs);
    // The identification of the drawn measurement, computed now if it is not yet.
    const MeasurementIdentification &identification();
    // What the chart's cursor says at x.
    QString cursorText(double x) const;

signals:
    void samplePeriodChanged(std::optional<double> periodMs);

private:
    bool wanted() const;
    void refresh();
    void showModels();
    void openWindow();
    IdentificationWindow::Shown shown();

    QWidget *m_mainWindow;
    Chart *m_chart;
    QAction *m_showModel;
    QAction *m_openWindow;
    QPointer<IdentificationWindow> m_window;
    // Models are drawn from these; the chart goes before them.
    DataContainer m_modelA;
    DataContainer m_modelB;
    int m_curveA;
    int m_curveB;
    Measurement m_measurement;
    bool m_hasMeasurement = false;
    std::optional<MeasurementIdentification> m_result;
    std::optional<double> m_periodMs;
    bool m_refreshQueued = false;
};
