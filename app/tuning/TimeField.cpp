/*
 * Holds a time in samples while showing and taking it in samples, or in ms once a period is set.
 * Operator edits reach take(), which parses the text, turns ms into samples, checks the range and
 * sets the state. setValue() is the program's path: it writes formatted text and never emits
 * edited. After each change, showState() rewrites the red frame, tooltip and accessible
 * description from the state, range, refusal words and description.
 */
#include "tuning/TimeField.h"

#include "appcore/TuningTexts.h"

#include <cmath>

TimeField::TimeField(QWidget *parent)
    : QLineEdit(parent)
{
    // textEdited fires only on the operator's typing, not on setText, so setValue() and reformat()
    // never emit edited.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        take(text);
        emit edited();
    });
}

void TimeField::setRange(double min, double max, bool zero)
{
    m_min = min;
    m_max = max;
    m_zero = zero;
}

void TimeField::setPeriod(std::optional<double> periodMs)
{
    // A unitless field ignores any period given later, so it never switches to ms.
    m_periodMs = m_unitless ? std::nullopt : periodMs;
    reformat();
    // A refusal names the range in the new units.
    showState();
}

void TimeField::setUnitless()
{
    m_unitless = true;
    setPeriod(std::nullopt);
}

void TimeField::setDescription(const QString &text)
{
    m_description = text;
    showState();
}

void TimeField::setRefusal(const QString &text)
{
    m_refusal = text;
    showState();
}

void TimeField::setValue(std::optional<double> samples)
{
    m_value = samples;
    m_state = samples ? State::Valid : State::Empty;
    setText(samples ? TuningTexts::fieldValue(*samples, m_periodMs) : QString());
    showState();
}

void TimeField::reformat()
{
    // Refused text stays as typed, for the operator to mend.
    if (m_state != State::Invalid)
        setValue(m_value);
}

bool TimeField::inRange(double samples) const
{
    // 0 passes even outside [min, max] when allowed. For example, with range 0.5 to 100 and zero
    // allowed, 0 is taken but 0.3 is refused.
    return (m_zero && samples == 0.0) || (samples >= m_min && samples <= m_max);
}

void TimeField::take(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        m_state = State::Empty;
        m_value.reset();
    } else if (const std::optional<double> typed = TuningTexts::parseFieldValue(text);
               typed && inRange(m_periodMs ? *typed / *m_periodMs : *typed)) {
        m_state = State::Valid;
        m_value = m_periodMs ? *typed / *m_periodMs : *typed;
    } else {
        // m_value is left as it was, so the last value taken stays in force while the text is
        // refused.
        m_state = State::Invalid;
    }
    showState();
}

void TimeField::showState()
{
    const bool refused = m_state == State::Invalid;
    setStyleSheet(refused ? QStringLiteral("QLineEdit { border: 2px solid #c00000; }") : QString());
    QString refusal = m_refusal;
    if (refused) {
        const QString unit = m_periodMs ? QStringLiteral("ms") : tr("vz.");
        const QString min = TuningTexts::fieldValue(m_min, m_periodMs);
        const QString max = TuningTexts::fieldValue(m_max, m_periodMs);
        // The range is shown in the field's own units. A unitless field's words take only the two
        // bounds; the others also take the unit.
        refusal = m_unitless ? m_refusal.arg(min, max) : m_refusal.arg(min, max, unit);
    }
    // The refusal comes first, then the field's purpose, so a screen reader says what went wrong
    // before what the field is for.
    const QString text = refused ? refusal + QLatin1Char('\n') + m_description : m_description;
    setToolTip(text);
    setAccessibleDescription(text);
}
