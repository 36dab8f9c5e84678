#pragma once

#include "analysis/Identification.h"
#include "analysis/TuningEvaluation.h"
#include "link/Measurement.h"
#include "link/Motor.h"

#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class BodePlot;
class Chart;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTableView;
class ResponsePlot;
class TimeField;
class TuningTableModel;

// "Ladění regulátoru": for motor A or B and a PI or PID, a table with a row per tuning rule (Kp,
// Ti, Td, the loop's Ms and margins, the predicted overshoot, settling and IAE, and notes), the
// selected row's predicted set-point and load response over the measured open-loop step, and the
// Bode plot of its loop with the crossover and both margins marked. Above them τc (λ) with a
// slider from faster to smoother, the robust row's Ms target, and the controller's period h. The
// robust row comes first and is selected for every plant; each row's Ms is marked where it
// passes that target. A window of its own beside the
// main one, showing what it is given. Ctrl+C copies the table as tab-separated text. The window
// wires the controls, the table's model and the two plots; the response's series come from
// the analysis' predictionPlot, the Bode plot's from BodeDisplay.
class TuningWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int Motors = 2;
    // Slider positions: τc = θ 2^((position - DefaultPosition) / PositionsPerOctave), each rule's own θ.
    static constexpr int SliderMax = 100;
    static constexpr int DefaultPosition = 40;
    static constexpr int PositionsPerOctave = 20;

    // The measurement drawn, its identification and each motor's input step (none where unknown).
    struct Shown {
        std::optional<Measurement> measurement;
        std::optional<MeasurementIdentification> identification;
        std::array<std::optional<double>, Motors> inputStep{};
    };

    explicit TuningWindow(QWidget *parent = nullptr);

    void display(const Shown &shown, std::optional<double> periodMs);
    void setPeriod(std::optional<double> periodMs);

    // What the table shows, as evaluateTunings gave it: a row per rule.
    const std::vector<TuningEvaluation> &evaluations() const;
    // The inputs the table was evaluated for: the motor's identification, its input step and
    // the options (h and τc in samples).
    Motor motor() const { return m_motor; }
    ControllerType controller() const { return m_controller; }
    EvaluationOptions options() const;
    int selectedRow() const;

    QComboBox *motorBox() const { return m_motorBox; }
    QComboBox *controllerBox() const { return m_controllerBox; }
    QLineEdit *closedLoopTimeField() const;
    // The robust row's Ms target, 1,2 to 2,0; empty: 1,4.
    QLineEdit *maxSensitivityField() const;
    QSlider *smoothnessSlider() const { return m_slider; }
    QLineEdit *controllerPeriodField() const;
    QTableView *table() const { return m_table; }
    Chart *responseChart() const;
    // The controller's output under the response, on its own axis.
    Chart *controllerChart() const;
    Chart *magnitudeChart() const;
    Chart *phaseChart() const;
    QLabel *marginsLabel() const;
    QPushButton *referenceButton() const { return m_referenceButton; }
    // Under the table: the controller period the margins and predictions assume, and the
    // selected row's notes and warning in full.
    QLabel *periodNote() const { return m_periodNote; }
    QLabel *rowDetail() const { return m_detail; }

    // The table as tab-separated text, as Ctrl+C copies it: the numbers plain, their units in the
    // header row.
    QString tableText() const;
    // The measurement the reference takes: the selected row's predicted set-point response for
    // the motor tuned, sampled as the measurement was, the other motor as measured. None without
    // a prediction.
    std::optional<Measurement> predictedMeasurement() const;

signals:
    // "Nastavit předpověď jako referenci".
    void referenceRequested(const Measurement &measurement);

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildChoices();
    void buildClosedLoopTime();
    void buildMaxSensitivity();
    void buildControllerPeriod();
    void buildTable();
    void layOut();
    void retranslate();
    // Evaluates every rule anew and fills the table, then the plots.
    void evaluate();
    // SIMC on the controller whose model the identification chose (the second-order fit takes a
    // PID), until the operator picks a controller.
    void chooseDefaultController();
    void showSelected();
    void showDetail(const TuningEvaluation *row);
    void showFieldsDefaults();
    const CurveIdentification *motorIdentification() const;
    std::optional<double> motorInputStep() const;
    // θ the first rule that takes τc took: what the empty field's placeholder names.
    double defaultClosedLoopTime() const;
    double controllerPeriod() const;
    void copy();

    Shown m_shown;
    std::optional<double> m_periodMs;
    Motor m_motor = Motor::A;
    ControllerType m_controller = ControllerType::PI;
    bool m_controllerChosen = false;

    QLabel *m_motorLabel;
    QComboBox *m_motorBox;
    QLabel *m_controllerLabel;
    QComboBox *m_controllerBox;
    QLabel *m_tauLabel;
    TimeField *m_tauField;
    QLabel *m_tauUnit;
    QLabel *m_faster;
    QSlider *m_slider;
    QLabel *m_smoother;
    QLabel *m_msLabel;
    TimeField *m_msField;
    QLabel *m_periodLabel;
    TimeField *m_periodField;
    QLabel *m_periodUnit;
    TuningTableModel *m_model;
    QTableView *m_table;
    QLabel *m_periodNote;
    QLabel *m_detail;
    QPushButton *m_referenceButton;
    ResponsePlot *m_response;
    BodePlot *m_bode;
};
