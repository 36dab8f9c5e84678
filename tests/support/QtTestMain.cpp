#include "ApplicationSetup.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform says this for every window it shows; it tells nothing about the tests.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    defaultHandler(type, context, message);
}

} // namespace

// Widget tests need one application object for the whole run. They run without a display
// unless a platform is asked for, e.g. QT_QPA_PLATFORM=xcb to watch them.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietHandler);
    // The program's settings (a language chosen in a test) go to a folder of the run's own, never
    // to the user's.
    QTemporaryDir settings;
    if (!settings.isValid())
        qFatal("no temporary folder for the settings: %s", qPrintable(settings.errorString()));
    for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
        QSettings::setPath(QSettings::IniFormat, scope, settings.path());
    QApplication application(argc, argv);
    setUpApplication();
    return RUN_ALL_TESTS();
}
