/*
 * Checks that every command's shortcut fires its action from the main window and from the
 * identification, tuning and history windows alike. SetUp shows a simulated measurement, blocks
 * the file dialogs and opens the three secondary windows by their actions. The test then makes
 * each window active in turn and presses each of the nine key sequences on its focused widget. It
 * counts exactly one trigger per press.
 */
#include "chart/Chart.h"
#include "export/MeasurementExport.h"
#include "identification/PlantIdentification.h"
#include "journal/HistoryWindow.h"
#include "journal/MeasurementHistory.h"
#include "journal/MeasurementOpening.h"
#include "readout/ReferenceCurves.h"
#include "SimulatorMeasurement.h"
#include "tuning/ControllerTuning.h"
#include "WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

class SharedShortcutsTest : public WindowTest {
protected:
    void SetUp() override
    {
        // The fixture's own setup runs first, so that form exists before its parts are given
        // askers.
        WindowTest::SetUp();
        // Saving and opening ask for no file: the dialog would hold the test.
        form->Export->setFileNameAsker(
            [](const QString &, const QString &, const QStringList &) { return FileChoice{}; });
        form->Opening->setFileAsker([](const QString &, const QString &) { return QString(); });
        // The measurement is shown before the windows open; the loop below asserts that each
        // action is enabled before its keys are pressed.
        form->showMeasurement(simulatorMeasurement(100, 150));
        form->Identify->windowAction()->trigger();
        form->Tuning->windowAction()->trigger();
        form->History->historyAction()->trigger();
    }

    // Makes `window` the active one and presses `keys` on what has its focus.
    static void press(QWidget *window, const QKeySequence &keys)
    {
        window->activateWindow();
        // The application's active window follows the platform's a few events later.
        ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
        // Falls back to the window itself when nothing in it has focus.
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keySequence(target, keys);
    }
};

TEST_F(SharedShortcutsTest, EveryCommandsShortcutAnswersFromEveryWindow)
{
    const struct {
        const char *keys;
        QAction *action;
    } commands[] = {
        {"Ctrl+I", form->Identify->windowAction()},   {"Ctrl+T", form->Tuning->windowAction()},
        {"Ctrl+H", form->History->historyAction()},   {"Ctrl+O", form->Opening->openAction()},
        {"Ctrl+S", form->Export->saveDataAction()},   {"Ctrl+Shift+S", form->Export->savePictureAction()},
        {"Ctrl+Shift+C", form->Export->copyAction()}, {"Ctrl+R", form->Reference->setAction()},
        {"Ctrl+M", form->Identify->modelAction()},
    };
    const struct {
        const char *name;
        QWidget *window;
    } windows[] = {
        {"main", form.get()},
        {"identification", form->Identify->identificationWindow()},
        {"tuning", form->Tuning->tuningWindow()},
        {"history", form->History->window()},
    };
    for (const auto &w : windows) {
        ASSERT_NE(w.window, nullptr) << w.name;
        ASSERT_TRUE(w.window->isVisible()) << w.name;
        for (const auto &c : commands) {
            SCOPED_TRACE(std::string(w.name) + " " + c.keys);
            ASSERT_TRUE(c.action->isEnabled());
            // A new spy for each press, so the count covers only that press.
            QSignalSpy triggered(c.action, &QAction::triggered);
            press(w.window, QKeySequence(QString::fromLatin1(c.keys)));
            // Exactly one: the shortcut must reach its action once from this window, neither
            // missing nor firing twice.
            EXPECT_EQ(triggered.count(), 1);
        }
    }
}

} // namespace
