#pragma once

#include <QList>
#include <utility>

class QWidget;

// The window's controls in their designed tab order, and the keyboard focus kept on them:
// it starts on the first enabled control, and a focused control that gets disabled hands it
// on to the next one in this order that stays enabled, never to nothing.
class TabOrder {
public:
    // Chains the controls for Tab and Shift+Tab in the order given.
    explicit TabOrder(QList<QWidget *> controls);

    QWidget *firstEnabled() const;

    // Enables or disables each control as given; controls not named keep their state.
    void setEnabled(const QList<std::pair<QWidget *, bool>> &states) const;

private:
    QList<QWidget *> m_controls;
};
