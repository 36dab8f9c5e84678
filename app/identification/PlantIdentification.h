#pragma once

#include "analysis/Identification.h"
#include "identification/IdentificationWindow.h"
#include "identification/ModelCurves.h"
#include "link/Measurement.h"

#include <QObject>
#include <QPointer>

#include <optional>

class Chart;
class ChartCurve;
class QAction;
class QWidget;
class SamplePeriodSetting;

// The plant behind the drawn measurement, for the window: "Zobrazit model" (Ctrl+M) draws each
// motor's identified model over the chart, "Identifikace…" (Ctrl+I) opens the identification
// window beside the main one, and the chart's cursor reads both motors (and their models, when
// shown) at the sample under the pointer or the keyboard's cursor. Times follow `period`, which
// the window's field sets.
//
// Identifying is left out of the chart's load: a new measurement only drops the old results,
// and they are computed after the load, and only while the models are shown or the window is
// open.
class PlantIdentification : public QObject {
    Q_OBJECT
public:
    // Adds the model curves to `chart` (after its measured curves) and the two actions to
    // `window` (shortcuts) and `chart` (context menu).
    PlantIdentification(QWidget *window, Chart *chart, SamplePeriodSetting *period);

    // The measurement the chart has just drawn.
    void setMeasurement(const Measurement &measurement);
    void retranslate();

    QAction *modelAction() const { return m_showModel; }
    QAction *windowAction() const { return m_openWindow; }
    // Null until first opened.
    IdentificationWindow *identificationWindow() const { return m_window; }
    ChartCurve &modelCurve(int motor) const { return m_models.curve(motor); }

    // The identification of the drawn measurement, computed now if it is not yet.
    const MeasurementIdentification &identification();

private:
    bool wanted() const;
    void refresh();
    void showModels();
    void openWindow();
    void periodChanged(std::optional<double> periodMs);
    IdentificationWindow::Shown shown();
    QString cursorText(double x) const;

    QWidget *m_mainWindow;
    Chart *m_chart;
    SamplePeriodSetting *m_period;
    QAction *m_showModel;
    QAction *m_openWindow;
    QPointer<IdentificationWindow> m_window;
    ModelCurves m_models;
    Measurement m_measurement;
    bool m_hasMeasurement = false;
    std::optional<MeasurementIdentification> m_result;
    bool m_refreshQueued = false;
};
