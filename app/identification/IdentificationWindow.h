#pragma once

#include "analysis/Identification.h"
#include "link/Motor.h"

#include <QWidget>

#include <array>
#include <cstddef>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QTableWidget;
class QVBoxLayout;

// "Identifikace": for motors A and B a table with a row per method and the columns K, T, L, n,
// ζ, ωn and RMS, the chosen model as a transfer function and the notes; above them the sample
// period. The longest method names take two lines, so that the window is under 640 px wide. A
// window of its own beside the main one, showing what it is given (the owner gives it every new
// measurement's identification). Ctrl+C copies both tables as tab-separated text, wherever the
// focus is, unless it is on a selected text; every cell tells screen readers its method, column
// and motor with its value. The period field takes what it holds on Enter or when it is left,
// never a prefix of a number still being typed; it refuses what is not a period (SamplePeriod):
// on Enter a red frame and a tooltip, and the last good period stays in force (back in the field
// once it is left).
class IdentificationWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr std::size_t Motors = BothMotors.size();

    // The input step of each motor: what the gains are divided by (1 when unknown).
    struct Shown {
        std::optional<MeasurementIdentification> identification;
        std::array<double, Motors> inputStep{1.0, 1.0};
    };

    explicit IdentificationWindow(QWidget *parent = nullptr);
    ~IdentificationWindow() override;

    void display(const Shown &shown, std::optional<double> periodMs);
    // The period as set elsewhere; the field shows it without announcing a change.
    void setPeriod(std::optional<double> periodMs);

    QTableWidget *table(Motor motor) const { return m_tables[motorIndex(motor)]; }
    QLabel *transferFunction(Motor motor) const { return m_models[motorIndex(motor)]; }
    QLabel *notes(Motor motor) const { return m_notes[motorIndex(motor)]; }
    QLineEdit *periodField() const { return m_period; }
    // Both tables as tab-separated text, as Ctrl+C copies them.
    QString tableText() const;
    // The whole width, no taller than the smallest screen leaves below its title bar.
    QSize sizeHint() const override;

signals:
    // The operator entered another period in the field (none when emptied).
    void periodEdited(std::optional<double> periodMs);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addPeriodRow(QVBoxLayout &layout);
    void addMotor(QVBoxLayout &layout, std::size_t m);
    void periodTyped();
    void periodEntered();
    void periodLeft();
    // The period in force in the field, in the language's notation.
    void showPeriod();
    void showPeriodState();
    void retranslate();
    void fill();
    void copy();

    std::array<QLabel *, Motors> m_titles{};
    std::array<QTableWidget *, Motors> m_tables{};
    std::array<QLabel *, Motors> m_models{};
    std::array<QLabel *, Motors> m_notes{};
    QScrollArea *m_scroll;
    QWidget *m_content;
    QLabel *m_periodLabel;
    QLineEdit *m_period;
    QLabel *m_periodUnit;
    Shown m_shown;
    std::optional<double> m_periodMs;
    // The field holds what cannot be a period, entered: framed red until it is mended or left.
    bool m_periodRefused = false;
};
