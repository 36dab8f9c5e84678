#include "app/ApplicationSetup.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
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
        // So does the journal of the measurements the tests draw: the data folder is the run's own
        // (on Windows Qt's test folders, as the known folders cannot be moved from outside).
#ifdef Q_OS_WIN
    QStandardPaths::setTestModeEnabled(true);
#else
    qputenv("XDG_DATA_HOME", QFile::encodeName(settings.filePath(QStringLiteral("data"))));
#endif
    QApplication application(argc, argv);
    setUpApplication();
    return RUN_ALL_TESTS();
}
