#pragma once

#include "range/CharacteristicPlot.h"
#include "range/SweepSteps.h"
#include "session/MeasurementRun.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ControllerSession;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

// "Pracovní rozsah…": a staircase sweep on the main window's open port, both motors to each level
// in turn (and back down), each step a measurement as "Přechodovka" makes it. It shows which level
// of how many it is at; Stop ends it with Stop sent to the motors, the port left open. When it
// ends, the static characteristic is plotted and the operating range's figures fill the tables;
// the sweep's file is saved as the command line's sweep writes it. Everything comes in the event
// loop: the window never waits on the port.
class RangeWindow : public QWidget {
    Q_OBJECT
public:
    // Where to save: the path chosen, or empty for none. A file dialog unless a test sets another.
    using PathChooser = std::function<QString(QWidget *parent, const QString &suggested)>;

    RangeWindow(ControllerSession &session, QWidget *parent);

    void setPathChooser(PathChooser chooser) { m_choosePath = std::move(chooser); }
    bool running() const { return m_run && m_run->running(); }
    const SweepSteps &steps() const { return m_steps; }
    // A sweep read from `path`, shown as one that has just ended here; refused (false, and the
    // status says why) while a sweep runs, which it would otherwise hide.
    bool showSweep(const std::vector<Measurement> &steps, const QString &path);

    QLineEdit *levelsField() const { return m_levels; }
    QCheckBox *downBox() const { return m_down; }
    QDoubleSpinBox *settleField() const { return m_settle; }
    QPushButton *startButton() const { return m_startButton; }
    QPushButton *stopButton() const { return m_stopButton; }
    QPushButton *saveButton() const { return m_saveButton; }
    QProgressBar *progressBar() const { return m_progress; }
    QLabel *statusLabel() const { return m_status; }
    QTableWidget *summaryTable() const { return m_summary; }
    QTableWidget *levelsTable() const { return m_levelRows; }
    Chart *chart() const { return m_plot.chart(); }

    // Room for the chart and the tables' columns, within a 640×512 screen with its frame.
    QSize sizeHint() const override { return {600, 460}; }

signals:
    // The sweep began or ended.
    void runningChanged(bool running);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildSettings();
    QWidget *buildResults();
    void retranslate();
    void start();
    void stop();
    void save();
    void stepTriggered(int index);
    void measured(const Measurement &measurement, int index);
    void finished(MeasurementRun::Outcome outcome, const QString &error);
    // The static characteristic and the tables of what m_steps holds.
    void showResults();
    void showStatus(const QString &text);
    void showState();

    ControllerSession &m_session;
    QLabel *m_levelsLabel;
    QLineEdit *m_levels;
    QCheckBox *m_down;
    QLabel *m_settleLabel;
    QDoubleSpinBox *m_settle;
    QPushButton *m_startButton;
    QPushButton *m_stopButton;
    QPushButton *m_saveButton;
    QProgressBar *m_progress;
    QLabel *m_status;
    QLabel *m_legend;
    QLabel *m_summaryLabel;
    QTableWidget *m_summary;
    QLabel *m_levelRowsLabel;
    QTableWidget *m_levelRows;
    CharacteristicPlot m_plot;
    QPointer<MeasurementRun> m_run;
    int m_stepCount = 0;
    // Each step's level, in the plan's order.
    std::vector<int> m_order;
    SweepSteps m_steps;
    PathChooser m_choosePath;
};
