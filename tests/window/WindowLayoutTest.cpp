// The window's controls, states and error box, with no port behind them: these run on both
// platforms.
#include "chart/Chart.h"
#include "WaitFor.h"
#include "WindowTest.h"

#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

namespace {

using namespace std::chrono_literals;

TEST_F(WindowTest, StartsClosedCentredAndInDesignOrder)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Měření přechodového děje"));
    EXPECT_EQ(form->PortSelect->currentText(), QStringLiteral("COM1"));
    EXPECT_EQ(form->PortSelect->count(), 4);
    EXPECT_EQ(form->PortSelect->itemText(3), QStringLiteral("COM4"));
    EXPECT_TRUE(portClosedState());
    EXPECT_FALSE(form->ComPort->isOpen());
    EXPECT_EQ(form->ComPort->deviceName(), QStringLiteral("COM2"));

    const QRect screen = form->screen()->availableGeometry();
    EXPECT_LE((form->frameGeometry().center() - screen.center()).manhattanLength(), 2)
        << "frame " << form->frameGeometry().x() << "," << form->frameGeometry().y() << " "
        << form->frameGeometry().width() << "x" << form->frameGeometry().height() << " screen " << screen.width() << "x"
        << screen.height();

    // Tab order runs through the controls as designed.
    const QList<QWidget *> order{form->MotorA,     form->MotorAValue, form->MotorB, form->MotorBValue,
                                 form->StartB,     form->OtevriB,     form->StopB,  form->PrechodB,
                                 form->PortSelect, form->ZavriB,      form->Plynule};
    for (int i = 0; i + 1 < order.size(); ++i) {
        QWidget *next = order[i]->nextInFocusChain();
        while (order[i]->isAncestorOf(next)) // the combo box's own edit field
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << "after tab stop " << i;
    }

    EXPECT_EQ(form->MotorA->geometry(), QRect(80, 48, 150, 45));
    EXPECT_EQ(form->Plot->geometry(), QRect(8, 160, 721, 361));
    EXPECT_EQ(form->PrechodB->text(), QStringLiteral("Přechodovka"));
    EXPECT_EQ(form->MotorB->maximum(), 255);
    EXPECT_EQ(form->MotorB->pageStep(), 2);
}

TEST_F(WindowTest, StartsWithinTheScreenAtTheDesignSizeOrAsLargeAsTheScreenAllows)
{
    // The screen as the window sees it, in its own (scaled) pixels.
    const QRect available = form->screen()->availableGeometry();
    const QRect frame = form->frameGeometry();
    const QRect inner = form->geometry();
    const QMargins frameMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                                frame.bottom() - inner.bottom());
    EXPECT_TRUE(available.contains(frame))
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " on "
        << available.x() << "," << available.y() << " " << available.width() << "x" << available.height();
    const QSize expected = QSize(743, 551).boundedTo(available.size().shrunkBy(frameMargins));
    EXPECT_EQ(form->width(), expected.width());
    EXPECT_EQ(form->height(), expected.height());
    // What does not fit scrolls; the controls keep their places.
    EXPECT_EQ(form->Plot->geometry(), QRect(8, 160, 721, 361));
    EXPECT_EQ(form->OtevriB->geometry(), QRect(160, 8, 75, 25));
}

TEST_F(WindowTest, ComboCompletesTypedTextToTheFirstItem)
{
    QApplication::setActiveWindow(form.get());
    form->PortSelect->setFocus();
    ASSERT_TRUE(waitFor([&] { return form->PortSelect->lineEdit()->hasFocus(); }));
    form->PortSelect->lineEdit()->clear();
    QTest::keyClicks(form->PortSelect->lineEdit(), QStringLiteral("CO"));
    EXPECT_EQ(form->PortSelect->currentText(), QStringLiteral("COM1"));
    form->PortSelect->lineEdit()->clear();
    QTest::keyClicks(form->PortSelect->lineEdit(), QStringLiteral("COM7"));
    EXPECT_EQ(form->PortSelect->currentText(), QStringLiteral("COM7"));
}

TEST_F(WindowTest, ScrollsRatherThanSqueezingTheControls)
{
    form->resize(300, 200);
    ASSERT_TRUE(waitFor([&] { return form->size() == QSize(300, 200); }));
    EXPECT_EQ(form->Plot->size(), QSize(721, 361));
    EXPECT_EQ(form->MotorA->geometry(), QRect(80, 48, 150, 45));
}

TEST_F(WindowTest, ErrorsWaitForTheOpenBoxAndAreNotQueuedTwice)
{
    form->Errors->show(QStringLiteral("first"));
    form->Errors->show(QStringLiteral("second"));
    form->Errors->show(QStringLiteral("second"));
    EXPECT_EQ(form->Errors->current()->text(), QStringLiteral("first"));
    EXPECT_EQ(form->Errors->current()->icon(), QMessageBox::Critical);
    EXPECT_EQ(form->Errors->current()->windowTitle(), QApplication::applicationDisplayName());
    EXPECT_EQ(form->Errors->waiting(), QStringList{QStringLiteral("second")});
    EXPECT_EQ(takeErrorBox(), QStringLiteral("first"));
    ASSERT_TRUE(waitFor([&] { return form->Errors->current() != nullptr; }));
    EXPECT_EQ(takeErrorBox(), QStringLiteral("second"));
    EXPECT_TRUE(waitFor([&] { return form->Errors->current() == nullptr; }));
}

} // namespace
