#pragma once

#include "Chart.h"
#include "ErrorBox.h"
#include "HexBytes.h"
#include "PseudoTerminal.h"
#include "SerialPort.h"
#include "Unit1.h"
#include "WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A fresh main window for each test, with the store as the program starts.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Store = SampleStore{};
        form = std::make_unique<TForm1>();
        form->show();
    }

    void TearDown() override
    {
        if (QMessageBox *box = form->Errors->current())
            box->accept();
        form.reset();
    }

    // Types the name into the combo box and clicks "Otevřít port", as the operator does.
    void openPort(const std::string &name)
    {
        form->PortSelect->setEditText(QString::fromStdString(name));
        form->OtevriB->click();
    }

    // The text of the error box on screen, closing it; empty when none is up.
    QString takeErrorBox()
    {
        QMessageBox *box = form->Errors->current();
        if (!box)
            return {};
        const QString text = box->text();
        box->accept();
        return text;
    }

    bool portOpenState() const
    {
        return !form->OtevriB->isEnabled() && form->ZavriB->isEnabled() && form->MotorA->isEnabled()
            && form->MotorB->isEnabled() && form->StartB->isEnabled() && form->StopB->isEnabled()
            && form->PrechodB->isEnabled() && form->Plynule->isEnabled() && form->PortSelect->isEnabled();
    }

    bool portClosedState() const
    {
        return form->OtevriB->isEnabled() && !form->ZavriB->isEnabled() && !form->MotorA->isEnabled()
            && !form->MotorB->isEnabled() && !form->StartB->isEnabled() && !form->StopB->isEnabled()
            && !form->PrechodB->isEnabled() && !form->Plynule->isEnabled() && form->PortSelect->isEnabled();
    }

    std::unique_ptr<TForm1> form;
};

// The window with its port open on a pseudo-terminal, the test playing the controller.
class OpenWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        openPort(pty.path());
        ASSERT_TRUE(form->ComPort->isOpen()) << takeErrorBox().toStdString();
    }

    PseudoTerminal pty;
};

// A mouse event as the platform delivers it, with the buttons held at that moment.
inline void sendMouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Where the operator grabs the slider's handle.
inline QPoint handleCentre(QSlider *slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    option.subControls = QStyle::SC_SliderHandle;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}
