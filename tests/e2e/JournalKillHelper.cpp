// The window as the program makes it, measuring at 100 and 150 on the port named in argv[1];
// it kills itself (SIGKILL: no destructor, no flush of ours) as soon as the journal has written
// the measurement drawn.
#include "app/ApplicationSetup.h"
#include "app/Unit1.h"
#include "journal/MeasurementJournal.h"

#include <QApplication>
#include <QPushButton>
#include <QSlider>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    setUpApplication();
    if (argc < 2)
        return 2;
    TForm1 form;
    form.show();
    QObject::connect(form.Journal, &MeasurementJournal::written, [] { std::raise(SIGKILL); });
    QObject::connect(form.Journal, &MeasurementJournal::failed, [](const QString &folder, const QString &reason) {
        std::fprintf(stderr, "journal failed: %s: %s\n", qPrintable(folder), qPrintable(reason));
        QApplication::exit(1);
    });
    form.PortSelect->setEditText(QString::fromLocal8Bit(argv[1]));
    form.OtevriB->click();
    form.StartB->click();
    form.MotorA->setValue(100);
    form.MotorB->setValue(150);
    form.PrechodB->click();
    return application.exec();
}
