#pragma once

#include "link/Measurement.h"
#include "link/MeasurementProgress.h"
#include "link/Motor.h"

#include <QFrame>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QTimer;

// The measurement read out beside the buttons, on black: a progress line, then a small table of
// step figures, a header row with their names and one row per motor in its curve's colour. Never
// in a smaller font than the window's: as the panel grows with the window, so does its font, as
// far as its widest figures and its four lines allow. Hidden until there is something to say.
class MeasurementPanel : public QFrame {
    Q_OBJECT
public:
    // Progress is repainted at most this often while pairs arrive.
    static constexpr int PollMs = 50;

    // `pairsReceived` is the receiver's count; `pairsShown` completes a measurement.
    MeasurementPanel(std::function<int()> pairsReceived, int pairsShown, QWidget *parent);

    void measurementStarted();
    // Records arrived: a controller that had gone quiet is counted again.
    void recordsArrived();
    // In the same event that loads the chart: the figures of what is now drawn, and "Hotovo"
    // only for a measurement that a trigger asked for.
    void measurementDrawn(const Measurement &measurement);
    // A measurement read from a file is drawn: the progress line names the file.
    void measurementOpened(const Measurement &measurement, const QString &fileName);
    // The port closed under the measurement: nothing more will come for it.
    void measurementCancelled();
    // How long a sample is, in ms; none: times in samples.
    void setSamplePeriod(std::optional<double> periodMs);
    // A remark after the progress line until the next measurement starts, e.g. that the
    // journal is not being kept; empty removes it.
    void setNote(const QString &note);
    // Two more rows, "ΔA" and "ΔB": how the figures drawn differ from the reference's; none
    // without a reference.
    void setReference(const std::optional<Measurement> &reference);
    // The difference in `column` of the motor.
    QLabel *differenceCell(Motor motor, int column) const;

    QLabel *status() const;
    // The figure in `column` (MeasurementTexts::Column) of the motor.
    QLabel *cell(Motor motor, int column) const;
    QLabel *header(int column) const;
    MeasurementProgress::Phase phase() const { return m_progress.phase(); }
    // The poll timer exists only while a measurement waits for its pairs.
    bool polling() const { return m_poll != nullptr; }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startPolling();
    void poll();
    void stopPolling();
    void showProgress();
    void showFigures();
    // The progress line and the table, made when first shown or asked for.
    void makeTable() const;
    void retranslate();
    void fitFont();
    // Whether the table with its widest figures fits the panel in `font`.
    bool fits(const QFont &font) const;

    std::function<int()> m_pairsReceived;
    int m_pairsShown;
    MeasurementProgress m_progress;
    QTimer *m_poll = nullptr;
    mutable QLabel *m_status = nullptr;
    mutable std::array<QLabel *, BothMotors.size()> m_motors{};
    mutable std::vector<QLabel *> m_headers;
    mutable std::array<std::vector<QLabel *>, BothMotors.size()> m_cells;
    mutable std::array<QLabel *, BothMotors.size()> m_differenceMotors{};
    mutable std::array<std::vector<QLabel *>, BothMotors.size()> m_differences;
    std::optional<Measurement> m_reference;
    Measurement m_measurement;
    std::optional<double> m_periodMs;
    QString m_note;
    QString m_openedFile;
};
