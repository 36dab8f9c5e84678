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
class TuningTableModel;

// "Ladění regulátoru": for motor A or B and a PI or PID, a table with a row per tuning rule (Kp,
// Ti, Td, the loop's Ms and margins, the predicted overshoot, settling and IAE, and notes), the
// selected row's predicted set-point and load response over the measured open-loop step, and the
// Bode plot of its loop with the crossover and both margins marked. Above them τc (λ) with a
// slider from faster to smoother, and the controller's period h. A window of its own beside the
// main one, showing what it is given. Ctrl+C copies the table as tab-separated text. The window
// wires the controls, the table's model and the two plots; the plots' series come from
// PredictionDisplay.
class TuningWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int Motors = 2;
    // Slider positions: τc = θ 2^((position - DefaultPosition) / PositionsPerOctave).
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
    QLineEdit *closedLoopTimeField() const { return m_tauField; }
    QSlider *smoothnessSlider() const { return m_slider; }
    QLineEdit *controllerPeriodField() const { return m_periodField; }
    QTableView *table() const { return m_table; }
    Chart *responseChart() const;
    Chart *magnitudeChart() const;
    Chart *phaseChart() const;
    QLabel *marginsLabel() const;
    QPushButton *referenceButton() const { return m_referenceButton; }

    // The table as tab-separated text, as Ctrl+C copies it.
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
    void buildControllerPeriod();
    void buildTable();
    void layOut();
    void retranslate();
    // Evaluates every rule anew and fills the table, then the plots.
    void evaluate();
    void showSelected();
    void showFieldsDefaults();
    const CurveIdentification *motorIdentification() const;
    std::optional<double> motorInputStep() const;
    // θ the SIMC row took: what τc defaults to and the slider is relative to.
    double defaultClosedLoopTime() const;
    double controllerPeriod() const;
    void copy();

    Shown m_shown;
    std::optional<double> m_periodMs;
    Motor m_motor = Motor::A;
    ControllerType m_controller = ControllerType::PI;
    std::optional<double> m_tau;    // samples; θ when none
    std::optional<double> m_hField; // samples; one sample when none

    QLabel *m_motorLabel;
    QComboBox *m_motorBox;
    QLabel *m_controllerLabel;
    QComboBox *m_controllerBox;
    QLabel *m_tauLabel;
    QLineEdit *m_tauField;
    QLabel *m_tauUnit;
    QLabel *m_faster;
    QSlider *m_slider;
    QLabel *m_smoother;
    QLabel *m_periodLabel;
    QLineEdit *m_periodField;
    QLabel *m_periodUnit;
    TuningTableModel *m_model;
    QTableView *m_table;
    QPushButton *m_referenceButton;
    ResponsePlot *m_response;
    BodePlot *m_bode;
};
