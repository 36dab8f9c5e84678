#include "Unit1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("prechodovka"));
    QApplication::setApplicationDisplayName(QStringLiteral("Přechodovka"));

    TForm1 form;
    form.show();
    return application.exec();
}
