#include "WindowFixture.h"

#include <QTest>

namespace {

// The window as the operator meets it: active, the keyboard going to the focused control.
class KeyboardTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }

    // Where the focus goes on `steps` presses of Tab (or Shift+Tab), from where it is.
    static QList<QWidget *> tabThrough(int steps, bool back = false)
    {
        QList<QWidget *> visited;
        for (int i = 0; i < steps; ++i) {
            if (back)
                press(Qt::Key_Backtab, Qt::ShiftModifier);
            else
                press(Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        return visited;
    }

    // The control the focused widget belongs to: the combo box for its edit field.
    QWidget *focusedControl() const
    {
        QWidget *focused = QApplication::focusWidget();
        if (focused && form->PortSelect->isAncestorOf(focused))
            return form->PortSelect;
        return focused;
    }

    PseudoTerminal pty;
};

TEST_F(KeyboardTest, StartsOnOpenPortSoTypingAPortAndSpaceOpensIt)
{
    EXPECT_EQ(focusedControl(), form->OtevriB);

    press(Qt::Key_Tab);
    ASSERT_EQ(focusedControl(), form->PortSelect);
    form->PortSelect->lineEdit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(pty.path()));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusedControl(), form->OtevriB);
    press(Qt::Key_Space);

    EXPECT_TRUE(form->ComPort->isOpen()) << takeErrorBox().toStdString();
    EXPECT_TRUE(portOpenState());
    EXPECT_EQ(form->ComPort->deviceName().toStdString(), pty.path());
}

TEST_F(KeyboardTest, TabAndShiftTabVisitTheEnabledControlsInDesignedOrder)
{
    const QList<QWidget *> closed{form->PortSelect, form->OtevriB};
    EXPECT_EQ(tabThrough(4), closed + closed);
    EXPECT_EQ(tabThrough(4, true), closed + closed);

    openPort(pty.path());
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
    form->MotorA->setFocus();
    const QList<QWidget *> open{form->MotorB, form->StartB, form->StopB, form->PrechodB,
                                form->PortSelect, form->ZavriB, form->Plynule, form->MotorA};
    EXPECT_EQ(tabThrough(8), open);
    const QList<QWidget *> backwards{form->Plynule, form->ZavriB,  form->PortSelect, form->PrechodB,
                                     form->StopB,   form->StartB, form->MotorB,     form->MotorA};
    EXPECT_EQ(tabThrough(8, true), backwards);
}

TEST_F(KeyboardTest, DisablingTheFocusedControlHandsFocusToTheNextEnabledOne)
{
    openPort(pty.path());
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
    EXPECT_EQ(focusedControl(), form->StopB) << "after Otevřít port";

    form->ZavriB->setFocus();
    press(Qt::Key_Space);
    ASSERT_TRUE(portClosedState());
    EXPECT_EQ(focusedControl(), form->OtevriB) << "after Zavřít port";

    // The device going away closes the port under a focused check box.
    openPort(pty.path());
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
    form->Plynule->setFocus();
    pty.hangUp();
    ASSERT_TRUE(waitFor([&] { return form->Errors->current() != nullptr; }));
    takeErrorBox();
    // The error box had the keyboard meanwhile; the window's own focus is what it returns to.
    EXPECT_EQ(form->focusWidget(), form->OtevriB) << "after the hang-up";
}

} // namespace
