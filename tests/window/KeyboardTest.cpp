#include "WindowFixture.h"

#include <QTest>

#include <string>
#include <vector>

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
    std::vector<std::string> tabThrough(int steps, bool back = false) const
    {
        std::vector<std::string> visited;
        for (int i = 0; i < steps; ++i) {
            if (back)
                press(Qt::Key_Backtab, Qt::ShiftModifier);
            else
                press(Qt::Key_Tab);
            visited.push_back(nameOf(focusedControl()));
        }
        return visited;
    }

    // The control's name in the window, for readable failures.
    std::string nameOf(const QWidget *control) const
    {
        const std::pair<const QWidget *, const char *> names[] = {{form->MotorA, "MotorA"},
                                                                  {form->MotorB, "MotorB"},
                                                                  {form->StartB, "StartB"},
                                                                  {form->OtevriB, "OtevriB"},
                                                                  {form->StopB, "StopB"},
                                                                  {form->PrechodB, "PrechodB"},
                                                                  {form->PortSelect, "PortSelect"},
                                                                  {form->ZavriB, "ZavriB"},
                                                                  {form->Plynule, "Plynule"},
                                                                  {form->MotorAValue, "MotorAValue"},
                                                                  {form->MotorBValue, "MotorBValue"}};
        for (const auto &[widget, name] : names) {
            if (widget == control)
                return name;
        }
        return control ? control->metaObject()->className() : "nothing";
    }

    // The control the focused widget belongs to: the combo box for its edit field.
    QWidget *focusedControl() const
    {
        QWidget *focused = QApplication::focusWidget();
        for (QWidget *box : {static_cast<QWidget *>(form->MotorAValue), static_cast<QWidget *>(form->MotorBValue)}) {
            if (focused && box->isAncestorOf(focused))
                return box;
        }
        if (focused && form->PortSelect->isAncestorOf(focused))
            return form->PortSelect;
        return focused;
    }

    PseudoTerminal pty;
};

TEST_F(KeyboardTest, StartsOnOpenPortSoTypingAPortAndSpaceOpensIt)
{
    EXPECT_EQ(nameOf(focusedControl()), "OtevriB");

    press(Qt::Key_Tab);
    ASSERT_EQ(nameOf(focusedControl()), "PortSelect");
    form->PortSelect->lineEdit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(pty.path()));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(nameOf(focusedControl()), "OtevriB");
    press(Qt::Key_Space);

    EXPECT_TRUE(form->ComPort->isOpen()) << takeErrorBox().toStdString();
    EXPECT_TRUE(portOpenState());
    EXPECT_EQ(form->ComPort->deviceName().toStdString(), pty.path());
}

TEST_F(KeyboardTest, EnterInThePortBoxOpensThePortWhileTheButtonCould)
{
    int opened = 0;
    QObject::connect(form->OtevriB, &QPushButton::clicked, [&opened] { ++opened; });
    const std::pair<Qt::Key, const char *> keys[] = {{Qt::Key_Return, "Return"}, {Qt::Key_Enter, "keypad Enter"}};
    for (const auto &[key, name] : keys) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(portClosedState());
        form->PortSelect->setFocus();
        form->PortSelect->lineEdit()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(pty.path()));
        press(key);
        EXPECT_EQ(opened, 1);
        ASSERT_TRUE(form->ComPort->isOpen()) << takeErrorBox().toStdString();
        EXPECT_TRUE(portOpenState());
        EXPECT_EQ(form->ComPort->deviceName().toStdString(), pty.path());

        // Open already: the button is disabled, and so is Enter's way to it.
        form->PortSelect->setFocus();
        press(key);
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(form->ComPort->isOpen());
        EXPECT_EQ(takeErrorBox(), QString());

        form->ZavriB->click();
        opened = 0;
    }

    // A name that does not open: the same box as the button's.
    form->PortSelect->setFocus();
    form->PortSelect->lineEdit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("/nonexistent/tty"));
    press(Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(takeErrorBox().contains("/nonexistent/tty"));
    EXPECT_TRUE(portClosedState());
}

TEST_F(KeyboardTest, TabAndShiftTabVisitTheEnabledControlsInDesignedOrder)
{
    const std::vector<std::string> closed{"PortSelect", "OtevriB", "PortSelect", "OtevriB"};
    EXPECT_EQ(tabThrough(4), closed);
    EXPECT_EQ(tabThrough(4, true), closed);

    openPort(pty.path());
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
    form->MotorA->setFocus();
    const std::vector<std::string> open{"MotorAValue", "MotorB",     "MotorBValue", "StartB",  "StopB",
                                        "PrechodB",    "PortSelect", "ZavriB",      "Plynule", "MotorA"};
    EXPECT_EQ(tabThrough(10), open);
    const std::vector<std::string> backwards{"Plynule", "ZavriB",      "PortSelect", "PrechodB",    "StopB",
                                             "StartB",  "MotorBValue", "MotorB",     "MotorAValue", "MotorA"};
    EXPECT_EQ(tabThrough(10, true), backwards);
}

TEST_F(KeyboardTest, DisablingTheFocusedControlHandsFocusToTheNextEnabledOne)
{
    openPort(pty.path());
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
    EXPECT_EQ(nameOf(focusedControl()), "StopB") << "after Otevřít port";

    form->ZavriB->setFocus();
    press(Qt::Key_Space);
    ASSERT_TRUE(portClosedState());
    EXPECT_EQ(nameOf(focusedControl()), "OtevriB") << "after Zavřít port";

    // The device going away closes the port under a focused check box.
    openPort(pty.path());
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
    form->Plynule->setFocus();
    pty.hangUp();
    ASSERT_TRUE(waitFor([&] { return form->Errors->current() != nullptr; }));
    takeErrorBox();
    // The error box had the keyboard meanwhile; the window's own focus is what it returns to.
    EXPECT_EQ(nameOf(form->focusWidget()), "OtevriB") << "after the hang-up";
}

} // namespace
