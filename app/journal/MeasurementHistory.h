#pragma once

#include <QObject>

#include <optional>

class Chart;
class HistoryWindow;
class MeasurementJournal;
class MeasurementOpening;
class QAction;
class QWidget;

// "Historie…" (Ctrl+H): the journal's window beside the main one. It lists what the journal
// writes while it is open, and its measurements open in the main window as files do.
class MeasurementHistory : public QObject {
    Q_OBJECT
public:
    MeasurementHistory(QWidget *window, Chart *chart, MeasurementJournal *journal, MeasurementOpening *opening);

    void retranslate();
    // The history's times follow the sample period; a window made later reads it from the settings.
    void setSamplePeriod(std::optional<double> periodMs);

    QAction *historyAction() const { return m_history; }
    // Made when first asked for, its list read each time it is shown.
    HistoryWindow *window();

private:
    QWidget *m_window;
    MeasurementJournal *m_journal;
    MeasurementOpening *m_opening;
    QAction *m_history;
    HistoryWindow *m_historyWindow = nullptr;
};
