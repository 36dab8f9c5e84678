#include "app/ApplicationSetup.h"

#include <QApplication>
#include <QLocale>

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("prechodovka"));
    QApplication::setApplicationDisplayName(QStringLiteral("Přechodovka"));
    // The installed menu entry's name, so that desktops match the window to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.prechodovka"));
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
}

QFont designFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Tahoma"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}
