#include "widgets/TabOrder.h"

#include <QWidget>

#include <algorithm>

TabOrder::TabOrder(QList<QWidget *> controls)
    : m_controls(std::move(controls))
{
    for (qsizetype i = 0; i + 1 < m_controls.size(); ++i)
        QWidget::setTabOrder(m_controls[i], m_controls[i + 1]);
}

QWidget *TabOrder::firstEnabled() const
{
    const auto found = std::find_if(m_controls.begin(), m_controls.end(),
                                    [](const QWidget *control) { return control->isEnabled(); });
    return found == m_controls.end() ? nullptr : *found;
}

void TabOrder::setEnabled(const QList<std::pair<QWidget *, bool>> &states) const
{
    const auto staysEnabled = [&](QWidget *control) {
        const auto named = std::find_if(states.begin(), states.end(),
                                        [&](const auto &state) { return state.first == control; });
        return named == states.end() ? control->isEnabled() : named->second;
    };

    // Qt would pass the focus of a disabled control to whatever is enabled at that moment,
    // which depends on the order of the calls; here it goes where Tab would take it afterwards.
    if (!m_controls.isEmpty()) {
        const QWidget *focused = m_controls.first()->window()->focusWidget();
        const auto holder = std::find_if(m_controls.begin(), m_controls.end(), [&](QWidget *control) {
            return focused && (control == focused || control->isAncestorOf(focused));
        });
        if (holder != m_controls.end() && !staysEnabled(*holder)) {
            const qsizetype at = holder - m_controls.begin();
            for (qsizetype step = 1; step < m_controls.size(); ++step) {
                QWidget *next = m_controls[(at + step) % m_controls.size()];
                // A control that takes no focus now (the chart before it has data) is passed by.
                if (staysEnabled(next) && (next->focusPolicy() & Qt::TabFocus)) {
                    next->setEnabled(true);
                    next->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
        }
    }
    for (const auto &[control, enabled] : states)
        control->setEnabled(enabled);
}
