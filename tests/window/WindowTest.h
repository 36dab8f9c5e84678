#pragma once

#include "app/Unit1.h"
#include "appcore/Settings.h"
#include "serial/SerialPort.h"
#include "widgets/ErrorBox.h"
#include "widgets/SliderValueBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A fresh main window for each test, with the store as the program starts.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Store = SampleStore{};
        // As on the first start: nothing remembered from an earlier test's window.
        QFile::remove(Settings().fileName());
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
