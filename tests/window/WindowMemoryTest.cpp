// What the window remembers between runs: the last port that opened, its place and size (only
// while on a screen), the export folder; a damaged settings file means the defaults, quietly.
// The sliders start at 0 whatever was remembered.
#include "export/MeasurementExport.h"
#include "PseudoTerminal.h"
#include "widgets/WindowPlacement.h"
#include "WindowTest.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

namespace {

class WindowMemoryTest : public WindowTest {
protected:
    // A new window, as the next start makes it, over the settings file as it is now.
    void restart()
    {
        form.reset();
        form = std::make_unique<TForm1>();
        form->show();
    }

    void writeSettings(const QByteArray &bytes)
    {
        const QString path = Settings().fileName();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    bool centred() const
    {
        const QRect screen = form->screen()->availableGeometry();
        return (form->frameGeometry().center() - screen.center()).manhattanLength() <= 2;
    }
};

TEST_F(WindowMemoryTest, NextStartHasThePortThatOpenedThePlaceAndTheExportFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PseudoTerminal pty;
    // A port that does not open is not remembered.
    openPort("/dev/nonexistent-port");
    EXPECT_FALSE(takeErrorBox().isEmpty());
    openPort(pty.path());
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
    form->MotorA->setValue(120);
    form->ZavriB->click();
    form->move(12, 34);
    form->resize(700, 500);
    form->close();
    Settings().setExportFolder(folder.path());

    restart();
    EXPECT_EQ(form->PortSelect->currentText().toStdString(), pty.path());
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(12, 34));
    EXPECT_EQ(form->size(), QSize(700, 500));
    EXPECT_EQ(form->MotorA->value(), 0);
    EXPECT_EQ(form->MotorB->value(), 0);
    EXPECT_TRUE(form->Export->proposedPath(QStringLiteral("csv")).startsWith(folder.path() + QLatin1Char('/')));
}

TEST_F(WindowMemoryTest, DamagedOrOffScreenSettingsMeanTheDefaultsWithoutABox)
{
    struct Case {
        const char *name;
        QByteArray contents;
    };
    // NULs inside: the length is the array's, less its terminator.
    static constexpr char garbage[] = "\xff\xfe\x00\x01[\x80port=COM7\x00window=1 2 3";
    const Case cases[] = {
        {"binary garbage", QByteArray(garbage, sizeof garbage - 1)},
        {"window off every screen", "[General]\nwindow=5000 4000 700 500\n"},
        {"window of no size", "[General]\nwindow=10 10 0 500\n"},
        {"window not numbers", "[General]\nwindow=ten ten 700 500\n"},
        {"export folder gone", "[General]\nexport_folder=/nonexistent/folder\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.contents);
        restart();
        EXPECT_EQ(form->PortSelect->currentText(), QStringLiteral("COM1"));
        EXPECT_TRUE(centred());
        EXPECT_EQ(form->size(), QSize(743, 551));
        EXPECT_FALSE(form->Export->proposedPath(QStringLiteral("csv")).startsWith(QStringLiteral("/nonexistent")));
        EXPECT_EQ(takeErrorBox(), QString());
    }
}

TEST_F(WindowMemoryTest, APlaceIsKeptOnlyWithItsTitleBarOrMostOfTheWindowOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char *name;
        QRect place;
        bool kept;
    };
    const Case cases[] = {
        // An undocked laptop: the corner on the screen, 100 × 100 px of the window.
        {"a corner on the screen", QRect(screen.right() - 99, screen.bottom() - 99, 500, 400), false},
        {"the title bar on the screen, the bottom off it", QRect(screen.left() + 10, screen.bottom() - 200, 500, 400),
         true},
        {"most of the window on the screen, the title bar's end off it",
         QRect(screen.right() - 399, screen.top() + 10, 500, 300), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(QStringLiteral("[General]\nwindow=%1 %2 %3 %4\n")
                          .arg(c.place.x())
                          .arg(c.place.y())
                          .arg(c.place.width())
                          .arg(c.place.height())
                          .toUtf8());
        restart();
        if (c.kept) {
            EXPECT_EQ(form->geometry().topLeft(), c.place.topLeft());
            EXPECT_EQ(form->size(), c.place.size());
        } else {
            EXPECT_TRUE(centred());
            EXPECT_EQ(form->size(), QSize(743, 551));
        }
    }
}

} // namespace
