// Drives the real main window through one measurement against a controller on the given
// port and saves a picture of it, for the README; or saves its port list opened.
#include "app/ApplicationSetup.h"
#include "app/Unit1.h"
#include "appcore/Language.h"
#include "appcore/SamplePeriod.h"
#include "chart/Chart.h"
#include "identification/PlantIdentification.h"
#include "journal/HistoryWindow.h"
#include "journal/MeasurementHistory.h"
#include "PortListShot.h"
#include "serial/SerialPort.h"
#include "tuning/ControllerTuning.h"
#include "widgets/LanguageMenu.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QSlider>
#include <QTimer>

#include <array>
#include <cstdio>
#include <optional>

namespace {

// The part of the screen saved as the picture, the windows closed, and the tool's exit status
// the saving's.
void saveAreaAndExit(const QWidget &form, const QRect &area, const QString &output)
{
    const QPixmap picture = form.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const bool saved = picture.save(output);
    if (!saved)
        std::fprintf(stderr, "could not save %s\n", qPrintable(output));
    QApplication::closeAllWindows();
    QApplication::exit(saved ? 0 : 1);
}

// The chart's context menu opened where the operator would right-click, its language submenu
// opened too, and the part of the screen with the window and both menus saved. The menu runs
// its own event loop, so the rest happens on timers inside it.
void saveWithContextMenu(TForm1 &form, const QString &output)
{
    QTimer::singleShot(200, [&form] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            std::fprintf(stderr, "the context menu did not open\n");
            QApplication::exit(1);
            return;
        }
        // As from the keyboard: onto the submenu, then Right opens it.
        menu->setActiveAction(form.Languages->menuAction());
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(menu, &right);
        form.Languages->setActiveAction(form.Languages->languageAction(appliedLanguage()));
    });
    QTimer::singleShot(600, [&form, output] {
        QRect area = form.frameGeometry();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMenu *>(widget) && widget->isVisible())
                area |= widget->frameGeometry();
        }
        saveAreaAndExit(form, area, output);
    });
    const QPoint at(form.Plot->width() * 3 / 5, form.Plot->height() / 3);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, form.Plot->mapToGlobal(at));
    QApplication::sendEvent(form.Plot, &event);
}

// The models drawn, the identification window open beside the window with the sample period
// at motor-sim's 10 ms, and the chart's cursor on motor A's peak; both windows saved.
void saveWithIdentification(TForm1 &form, const QString &output)
{
    form.Identify->modelAction()->setChecked(true);
    form.Period->setValue(10.0);
    form.Identify->windowAction()->trigger();
    form.activateWindow();
    form.Plot->setFocus();
    form.Plot->setCursorX(13.0);
    // As tall as the main window, so that the picture has no screen between them.
    if (QWidget *window = form.Identify->identificationWindow())
        window->resize(window->width(), std::max(window->height(), form.height()));
    QTimer::singleShot(600, [&form, output] {
        QRect area = form.frameGeometry();
        if (QWidget *window = form.Identify->identificationWindow())
            area |= window->frameGeometry();
        saveAreaAndExit(form, area, output);
    });
}

// The tuning window beside the window for motor A's PID with the sample period at motor-sim's
// 10 ms, and SIMC's prediction set as the main chart's reference; both windows saved.
void saveWithTuning(TForm1 &form, const QString &output)
{
    form.Period->setValue(10.0);
    form.Tuning->windowAction()->trigger();
    TuningWindow *window = form.Tuning->tuningWindow();
    if (!window) {
        std::fprintf(stderr, "the tuning window did not open\n");
        QApplication::exit(1);
        return;
    }
    window->controllerBox()->setCurrentIndex(1);
    window->resize(std::max(window->width(), 1120), std::max(window->height(), 760));
    window->referenceButton()->click();
    QTimer::singleShot(600, [&form, window, output] {
        const QRect area = form.frameGeometry() | window->frameGeometry();
        saveAreaAndExit(form, area, output);
    });
}

// Three measurements, one after another, at set-points a bench engineer might try in turn;
// then "Historie…" with all three checked, saved as a picture of that window.
int saveHistory(TForm1 &form, const QString &output)
{
    static const std::array<std::pair<int, int>, 3> setpoints{{{100, 150}, {160, 90}, {60, 200}}};
    int done = 0;
    int waited = 0;
    QTimer poll;
    const auto measure = [&form](int i) {
        form.MotorA->setValue(setpoints[static_cast<std::size_t>(i)].first);
        form.MotorB->setValue(setpoints[static_cast<std::size_t>(i)].second);
        form.PrechodB->click();
    };
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (++waited > 1000) {
            std::fprintf(stderr, "no measurement arrived\n");
            QApplication::exit(1);
            return;
        }
        // Each with its late pairs, so that the next one starts on a quiet line.
        if (Store.SampleCount < SampleStore::Capacity)
            return;
        if (++done < static_cast<int>(setpoints.size())) {
            measure(done);
            return;
        }
        poll.stop();
        form.History->historyAction()->trigger();
        HistoryWindow *history = form.History->window();
        history->resize(1260, 700);
        history->refresh();
        for (int row = 0; row < 3; ++row)
            history->list()->setData(history->list()->index(row, JournalListModel::Checked), Qt::Checked,
                                     Qt::CheckStateRole);
        QTimer::singleShot(300, [history, output] {
            const bool saved = history->grab().save(output);
            QApplication::exit(saved ? 0 : 1);
        });
    });
    measure(0);
    poll.start(10);
    return QApplication::exec();
}

// What the command line asks for: a picture of which window, against which port, saved where.
struct Shot {
    bool english = false;
    bool contextMenu = false;
    bool history = false;
    bool identification = false;
    bool tuning = false;
    QString port;
    QString output;
    std::optional<QSize> size;
};

std::optional<Shot> parseShot(QStringList rest)
{
    Shot shot;
    shot.english = rest.removeAll(QStringLiteral("--english")) > 0;
    shot.contextMenu = rest.removeAll(QStringLiteral("--context-menu")) > 0;
    shot.history = rest.removeAll(QStringLiteral("--history")) > 0;
    shot.identification = rest.removeAll(QStringLiteral("--identification")) > 0;
    shot.tuning = rest.removeAll(QStringLiteral("--tuning")) > 0;
    // The window at its starting size, or at WIDTHxHEIGHT.
    const QStringList size = rest.size() == 3 ? rest[2].split(QLatin1Char('x')) : QStringList();
    if (rest.size() < 2 || rest.size() > 3 || rest[0].startsWith(QLatin1String("--"))
        || (rest.size() == 3 && (size.size() != 2 || size[0].toInt() <= 0 || size[1].toInt() <= 0)))
        return std::nullopt;
    shot.port = rest[0];
    shot.output = rest[1];
    if (!size.isEmpty())
        shot.size = QSize(size[0].toInt(), size[1].toInt());
    return shot;
}

// Once motor A's curve has all its points: the picture the shot asks for.
void saveMeasured(TForm1 &form, const Shot &shot)
{
    form.repaint();
    if (shot.contextMenu)
        saveWithContextMenu(form, shot.output);
    else if (shot.identification)
        saveWithIdentification(form, shot.output);
    else if (shot.tuning)
        saveWithTuning(form, shot.output);
    else
        QApplication::exit(form.grab().save(shot.output) ? 0 : 1);
}

// With --port-list: the port list opened, on this machine or on a made-up one, whose nodes are
// plain files (it lists only the UARTs that answer); none for any other shot.
std::optional<int> portListShot(const QStringList &args)
{
    if (args.size() < 3 || args[1] != QLatin1String("--port-list") || (args.size() != 3 && args.size() != 5))
        return std::nullopt;
    if (args.size() == 3)
        return savePortListShot(args[2], std::nullopt);
    return savePortListShot(
        args[2], SysfsPortSources{args[3].toStdString(), args[4].toStdString(), [](const auto &) { return true; }});
}

void printUsage()
{
    std::fprintf(stderr, "usage: prechodovka-screenshot [--english] [--context-menu | --identification | --tuning "
                         "| --history] PORT OUTPUT.png "
                         "[WIDTHxHEIGHT]\n"
                         "       prechodovka-screenshot --port-list OUTPUT.png [SYSFS_ROOT DEV_ROOT]\n");
}

// The window shown at the shot's size, its port opened and the motors started; false when the
// port does not open.
bool openPort(TForm1 &form, const Shot &shot)
{
    if (shot.size)
        form.resize(*shot.size);
    form.show();
    // Room on its right for the identification or tuning window.
    if (shot.identification || shot.tuning)
        form.move(form.screen()->availableGeometry().topLeft());
    form.PortSelect->setEditText(shot.port);
    form.OtevriB->click();
    if (!form.ComPort->isOpen()) {
        std::fprintf(stderr, "could not open %s\n", qPrintable(shot.port));
        return false;
    }
    form.StartB->click();
    return true;
}

// One step from rest to 100 and 150, and the picture once motor A's curve has all its points.
int measureAndSave(TForm1 &form, const Shot &shot)
{
    form.MotorA->setValue(100);
    form.MotorB->setValue(150);
    form.PrechodB->click();
    QTimer poll;
    int waited = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (form.ContainerA.rowCount() == 80) {
            poll.stop();
            saveMeasured(form, shot);
        } else if (++waited > 500) {
            std::fprintf(stderr, "no measurement arrived\n");
            QApplication::exit(1);
        }
    });
    poll.start(10);
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    setUpApplication();
    const QStringList args = QApplication::arguments();
    if (const std::optional<int> status = portListShot(args))
        return *status;
    const std::optional<Shot> shot = parseShot(args.mid(1));
    if (!shot) {
        printUsage();
        return 2;
    }
    // What the picture sets (model shown, sample period, the port) stays out of the user's own
    // settings.
    QTemporaryDir settings;
    if (shot->identification || shot->tuning || shot->history)
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    applyLanguage(shot->english ? Language::English : Language::Czech);

    TForm1 form;
    if (!openPort(form, *shot))
        return 1;
    return shot->history ? saveHistory(form, shot->output) : measureAndSave(form, *shot);
}
