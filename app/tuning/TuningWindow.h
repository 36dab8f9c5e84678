#pragma once

#include "analysis/Identification.h"
#include "analysis/TuningEvaluation.h"
#include "chart/DataContainer.h"
#include "link/Measurement.h"

#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class Chart;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTableWidget;

// "Ladění regulátoru": for motor A or B and a PI or PID, a table with a row per tuning rule (Kp,
// Ti, Td, the loop's Ms and margins, the predicted overshoot, settling and IAE, and notes), the
// selected row's predicted set-point and load response over the measured open-loop step, and the
// Bode plot of its loop with the crossover and both margins marked. Above them τc (λ) with a
// slider from faster to smoother, and the controller's period h. A window of its own beside the
// main one, showing what it is given. Ctrl+C copies the table as tab-separated text; every cell
// tells screen readers its rule, column, motor and controller with its value.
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
    const std::vector<TuningEvaluation> &evaluations() const { return m_rows; }
    // The inputs the table was evaluated for: the motor's identification, its input step and
    // the options (h and τc in samples).
    int motor() const { return m_motor; }
    ControllerType controller() const { return m_controller; }
    EvaluationOptions options() const;
    int selectedRow() const;

    QComboBox *motorBox() const { return m_motorBox; }
    QComboBox *controllerBox() const { return m_controllerBox; }
    QLineEdit *closedLoopTimeField() const { return m_tauField; }
    QSlider *smoothnessSlider() const { return m_slider; }
    QLineEdit *controllerPeriodField() const { return m_periodField; }
    QTableWidget *table() const { return m_table; }
    Chart *responseChart() const { return m_response; }
    Chart *magnitudeChart() const { return m_magnitude; }
    Chart *phaseChart() const { return m_phase; }
    QLabel *marginsLabel() const { return m_marginsText; }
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
    void buildControls();
    void buildCharts();
    void retranslate();
    // Evaluates every rule anew and fills the table, then the charts.
    void evaluate();
    void fillTable();
    void showSelected();
    void showResponse(const TuningEvaluation *row);
    void showBode(const TuningEvaluation *row);
    void showFieldsDefaults();
    const CurveIdentification *motorIdentification() const;
    // θ the SIMC row took: what τc defaults to and the slider is relative to.
    double defaultClosedLoopTime() const;
    double controllerPeriod() const;
    void copy();

    Shown m_shown;
    std::optional<double> m_periodMs;
    int m_motor = 0;
    ControllerType m_controller = ControllerType::PI;
    std::optional<double> m_tau;    // samples; θ when none
    std::optional<double> m_hField; // samples; one sample when none
    bool m_fieldInvalid = false;
    std::vector<TuningEvaluation> m_rows;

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
    QTableWidget *m_table;
    QPushButton *m_referenceButton;
    QLabel *m_responseTitle;
    QLabel *m_responseLegend;
    QLabel *m_bodeTitle;
    QLabel *m_marginsText;

    // What the charts draw.
    DataContainer m_measuredData;
    DataContainer m_setpointData;
    DataContainer m_outputData;
    DataContainer m_controllerData;
    DataContainer m_magnitudeData;
    DataContainer m_phaseData;
    DataContainer m_unityData;
    DataContainer m_minus180Data;
    DataContainer m_crossoverMagnitude;
    DataContainer m_crossoverPhase;
    DataContainer m_gainMarginData;
    DataContainer m_phaseMarginData;
    Chart *m_response;
    Chart *m_magnitude;
    Chart *m_phase;
};
