#pragma once

#include "chart/DataContainer.h"
#include "export/MeasurementExport.h"
#include "link/CommandMessages.h"
#include "link/Measurement.h"
#include "link/SampleStore.h"
#include "session/ControllerSession.h"
#include "widgets/PortComboBox.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class Chart;
class ErrorBox;
class LanguageMenu;
class MeasurementJournal;
class MeasurementHistory;
class MeasurementOpening;
class ReferenceCurves;
class MeasurementPanel;
class PlantIdentification;
class ControllerTuning;
class RangeWindow;
class QAction;
class SamplePeriodSetting;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class SerialPort;
class SliderValueBox;
class TabOrder;

// The main window: the operator's controls, the port, and the handlers behind them.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Components, in creation order.
    QLabel *Label1;
    QLabel *Label2;
    Chart *Plot;
    QLabel *Label3;
    QSlider *MotorA;
    QSlider *MotorB;
    QPushButton *StartB;
    QPushButton *OtevriB;
    QPushButton *StopB;
    QPushButton *PrechodB;
    PortComboBox *PortSelect;
    QPushButton *ZavriB;
    QCheckBox *Plynule;
    // The sliders' positions as numbers under their labels, typed or stepped there too.
    SliderValueBox *MotorAValue;
    SliderValueBox *MotorBValue;
    SerialPort *ComPort;
    DataContainer ContainerA;
    DataContainer ContainerB;

    ErrorBox *Errors;
    // Progress and step figures of the measurement, right of the buttons.
    MeasurementPanel *Readout;
    // Saving and copying the drawn measurement: actions, shortcuts, the chart's context menu.
    MeasurementExport *Export;
    // How long a sample lasts: the read-out, the identification and the history show times by it.
    SamplePeriodSetting *Period;
    // The identified models on the chart, the identification window and the chart's cursor.
    PlantIdentification *Identify;
    // "Ladění regulátoru…": the tuning window, on the same identification and period.
    ControllerTuning *Tuning;
    // "Jazyk / Language" in the chart's context menu.
    LanguageMenu *Languages;
    // Every measurement drawn, kept on disk.
    MeasurementJournal *Journal;
    // "Otevřít měření…", "Otevřít jako referenci…".
    MeasurementOpening *Opening;
    // "Historie…": the journal's window.
    MeasurementHistory *History;
    // The reference curves behind the live ones.
    ReferenceCurves *Reference;
    // "Pracovní rozsah…" (Ctrl+P): the staircase sweep on this window's port, in a window made
    // on first use (null until then).
    QAction *RangeAction;
    RangeWindow *Range = nullptr;
    void openRangeWindow();
    // A sweep's file opened: its steps in the range window, its last step on the chart already.
    void showOpenedSweep(const std::vector<Measurement> &steps, const QString &path);

    void OtevriBClick(QObject *Sender);
    void ZavriBClick(QObject *Sender);
    void StartBClick(QObject *Sender);
    void StopBClick(QObject *Sender);
    void MotorAChange(QObject *Sender);
    void PrechodBClick(QObject *Sender);
    void ComPortRxChar(QObject *Sender, int Count);

    // What the store holds now, as a measurement: the records since the last trigger with that
    // trigger, or records that came on their own without one.
    Measurement currentMeasurement() const;
    // Loads the chart, the read-out and the export with `measurement`.
    void showMeasurement(const Measurement &measurement);
    // The same for a measurement read from `path`, which the journal already has.
    void showOpenedMeasurement(const Measurement &measurement, const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *createScrollingClient();
    void createComponents(QWidget *client);
    void createMeasurementParts();
    void createJournalParts();
    // Every text of the window in the language applied, and the font fitted to them.
    void retranslateUi();
    void fitTexts();
    void wireEvents();
    void showPortState(bool open);
    // The set-points the motor commands read, at the moment of each message.
    SetpointSource sliderPositions();

    bool m_placed = false;
    // An opened file is on the chart over a live measurement that was complete already: its
    // late pairs and stray bytes must not bring that one back.
    bool m_holdOpened = false;
    std::unique_ptr<TabOrder> m_tabOrder;
    // Opening, triggering, decoding and closing, as the command line does them.
    std::unique_ptr<ControllerSession> m_session;
};

extern TForm1 *Form1;
// Samples of the current measurement, alive for the whole run.
extern SampleStore Store;

// Loads the first pairs of the store into the chart of Form1.
void ShowStepResponse();
