#pragma once

#include "analysis/Identification.h"
#include "link/Measurement.h"
#include "tuning/TuningWindow.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class Chart;
class QAction;
class QWidget;

// "Ladění regulátoru…" (Ctrl+T, also in the chart's context menu) opens the tuning window beside
// the main one for the measurement drawn. It takes the identification the identification window
// shows and the same sample period, and follows each new measurement while open. Nothing of the
// tuning is built or computed before the window first opens.
class ControllerTuning : public QObject {
    Q_OBJECT
public:
    // The identification of the measurement drawn, computed when first asked for.
    using IdentificationSource = std::function<const MeasurementIdentification &()>;

    // Adds the action to `window` (shortcut) and `chart` (context menu).
    ControllerTuning(QWidget *window, Chart *chart, IdentificationSource identification);

    void retranslate();
    QAction *windowAction() const { return m_openWindow; }
    // Null until first opened.
    TuningWindow *tuningWindow() const { return m_window; }

    // The measurement the chart has just drawn.
    void setMeasurement(const Measurement &measurement);
    void setSamplePeriod(std::optional<double> periodMs);

signals:
    // "Nastavit předpověď jako referenci": the predicted measurement for the main chart.
    void referenceRequested(const Measurement &measurement);

private:
    void openWindow();
    void refresh();
    TuningWindow::Shown shown() const;

    QWidget *m_mainWindow;
    QAction *m_openWindow;
    QPointer<TuningWindow> m_window;
    IdentificationSource m_identification;
    std::optional<Measurement> m_measurement;
    std::optional<double> m_periodMs;
    bool m_refreshQueued = false;
};
