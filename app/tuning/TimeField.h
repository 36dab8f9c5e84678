#pragma once

#include <QLineEdit>

#include <optional>

// A time typed in the window's units: samples, or ms once the sample period is known. The value
// is taken only when the whole text is a number within the field's range; other text is marked
// (a red frame, and its tooltip and accessible description say what the field takes) and the last
// value taken stays in force. Empty means the field's default.
class TimeField : public QLineEdit {
    Q_OBJECT
public:
    enum class State { Empty, Valid, Invalid };

    explicit TimeField(QWidget *parent = nullptr);

    // The values taken, in samples: from `min` to `max`, and 0 as well where `zero` is allowed.
    void setRange(double min, double max, bool zero = false);
    void setPeriod(std::optional<double> periodMs);
    // A plain number instead of a time: no unit, no period; the refusal's words then take %1 and %2.
    void setUnitless();
    // What the field tells when it is left as it is: its purpose and, when refused, what it takes.
    void setDescription(const QString &text);
    // The refusal's words: %1 and %2 the range in the field's units, %3 the unit.
    void setRefusal(const QString &text);

    State state() const { return m_state; }
    // The last value taken, in samples; none while empty.
    std::optional<double> value() const { return m_value; }
    // Shows `samples` in the field's units (none: empty), taken as typed.
    void setValue(std::optional<double> samples);
    // The text of the value anew, for a new period or language.
    void reformat();

signals:
    // The operator typed: the state or the value may have changed.
    void edited();

private:
    void take(const QString &text);
    void showState();
    bool inRange(double samples) const;

    double m_min = 0.0;
    double m_max = 1e9;
    bool m_zero = false;
    bool m_unitless = false;
    std::optional<double> m_periodMs;
    std::optional<double> m_value;
    State m_state = State::Empty;
    QString m_description;
    QString m_refusal;
};
