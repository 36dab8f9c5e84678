// Drives the real main window through one measurement against a controller on the given
// port and saves a picture of it, for the README; or saves its port list opened.
#include "ApplicationSetup.h"
#include "Unit1.h"

#include "Chart.h"
#include "PortListShot.h"
#include "SerialPort.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    setUpApplication();
    const QStringList args = QApplication::arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--port-list") && (args.size() == 3 || args.size() == 5)) {
        if (args.size() == 3)
            return savePortListShot(args[2], std::nullopt);
        // A made-up machine lists only the UARTs that answer: its nodes are plain files.
        return savePortListShot(
            args[2], SysfsPortSources{args[3].toStdString(), args[4].toStdString(), [](const auto &) { return true; }});
    }
    // The window at its starting size, or at WIDTHxHEIGHT.
    const QStringList size = args.size() == 4 ? args[3].split(QLatin1Char('x')) : QStringList();
    if (args.size() < 3 || args.size() > 4 || args[1].startsWith(QLatin1String("--"))
        || (args.size() == 4 && (size.size() != 2 || size[0].toInt() <= 0 || size[1].toInt() <= 0))) {
        std::fprintf(stderr, "usage: prechodovka-screenshot PORT OUTPUT.png [WIDTHxHEIGHT]\n"
                             "       prechodovka-screenshot --port-list OUTPUT.png [SYSFS_ROOT DEV_ROOT]\n");
        return 2;
    }

    TForm1 form;
    if (!size.isEmpty())
        form.resize(size[0].toInt(), size[1].toInt());
    form.show();
    form.PortSelect->setEditText(args[1]);
    form.OtevriB->click();
    if (!form.ComPort->isOpen()) {
        std::fprintf(stderr, "could not open %s\n", qPrintable(args[1]));
        return 1;
    }
    form.StartB->click();
    form.MotorA->setValue(100);
    form.MotorB->setValue(150);
    form.PrechodB->click();

    QTimer poll;
    int waited = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (form.ContainerA.rowCount() == 80) {
            form.repaint();
            const bool saved = form.grab().save(args[2]);
            QApplication::exit(saved ? 0 : 1);
        } else if (++waited > 500) {
            std::fprintf(stderr, "no measurement arrived\n");
            QApplication::exit(1);
        }
    });
    poll.start(10);
    return application.exec();
}
