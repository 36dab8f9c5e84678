#include <QApplication>

#include <gtest/gtest.h>

// Widget tests need one application object for the whole run. They run without a display
// unless a platform is asked for, e.g. QT_QPA_PLATFORM=xcb to watch them.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Přechodovka"));
    return RUN_ALL_TESTS();
}
