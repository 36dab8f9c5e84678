// Where the identification, tuning and history windows open against the main window: beside it
// where a screen has room, else over the least of its chart and read-out, always wholly on one
// screen, and again when they grow.
#include "identification/IdentificationWindow.h"
#include "identification/PlantIdentification.h"
#include "SimulatorMeasurement.h"
#include "widgets/SecondaryPlacement.h"
#include "WindowTest.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The main window's frame at `at` in its design size, its chart and read-out where the design
// has them under a frame 1 px wide with a 29 px title bar.
PlacementScene designScene(QPoint at, QList<QRect> screens, QSize main = {745, 580})
{
    return {QRect(at, main),
            {QRect(at + QPoint(9, 189), QSize(721, 361)), QRect(at + QPoint(425, 85), QSize(305, 97))},
            std::move(screens)};
}

TEST(SecondaryPlacement, BesideTheMainWindowWhereAScreenHasRoomElseOverTheLeastOfItsChart)
{
    const QRect fullHd(0, 0, 1920, 1050);
    const QRect wide(0, 0, 1600, 870);
    const QRect square(0, 0, 1280, 1024);
    const QRect right(1920, 0, 1280, 1024);
    struct Case {
        const char *name;
        PlacementScene scene;
        QSize size;
        QRect expected;
    };
    // Worked by hand: the overlaps of each candidate with the chart and the read-out.
    const Case cases[] = {
        {"1920×1080, room on the right", designScene({100, 100}, {fullHd}), {640, 480}, {845, 100, 640, 480}},
        {"1920×1080 centred: 588 px each side; over 44 columns of the chart's left at the top", //
         designScene({587, 235}, {fullHd}),
         {640, 480},
         {0, 0, 640, 480}},
        {"1600×900 centred: over 204 × 146 of the chart, top left",
         designScene({427, 145}, {wide}),
         {640, 480},
         {0, 0, 640, 480}},
        {"1280×1024 centred: top left rather than over the read-out",
         designScene({267, 222}, {square}),
         {640, 480},
         {0, 0, 640, 480}},
        {"1280×1024, main window at the top: below it, nearest its right edge",
         designScene({267, 0}, {square}),
         {640, 400},
         {640, 580, 640, 400}},
        {"taller than the screen: as tall as the screen, on the right",
         designScene({100, 100}, {wide}),
         {700, 1000},
         {845, 0, 700, 870}},
        {"two screens, room on the main window's left: its own screen first",
         designScene({1100, 100}, {fullHd, right}),
         {640, 480},
         {460, 100, 640, 480}},
        {"two screens, main window filling its own: on the other",
         designScene({0, 0}, {fullHd, right}, {1920, 1050}),
         {640, 480},
         {1920, 0, 640, 480}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = secondaryPlacement(c.scene, c.size);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(std::any_of(c.scene.screens.begin(), c.scene.screens.end(),
                                [&](const QRect &screen) { return screen.contains(placed); }));
    }
}

TEST(SecondaryPlacement, AWindowMovedOffItsScreenComesBackTheShortestWay)
{
    const QRect screen(0, 0, 1600, 900);
    EXPECT_EQ(keptOnScreen({1500, 800, 640, 480}, screen), QRect(960, 420, 640, 480));
    EXPECT_EQ(keptOnScreen({-30, 100, 640, 480}, screen), QRect(0, 100, 640, 480));
    EXPECT_EQ(keptOnScreen({100, 100, 640, 1000}, screen), QRect(100, 0, 640, 900));
    EXPECT_EQ(keptOnScreen({100, 100, 640, 480}, screen), QRect(100, 100, 640, 480));
}

TEST(SecondaryPlacement, AWindowThatGrowsIsPlacedAgainWhollyOnItsScreen)
{
    QWidget main;
    main.setGeometry(0, 0, 300, 200);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const QRect screen = main.screen()->availableGeometry();
    QWidget secondary(&main, Qt::Window);
    secondary.setMinimumSize(200, 100);
    showBeside(secondary, main, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&secondary));
    EXPECT_TRUE(screen.contains(secondary.frameGeometry()));
    EXPECT_GT(secondary.geometry().left(), main.geometry().right()) << "beside the main window";

    // Wider than the room beside the main window: placed anew, on the screen.
    secondary.resize(screen.width() - 100, 150);
    // Placed once the resize is through, a turn of the event loop or more later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.contains(secondary.frameGeometry()); }, 2000))
        << secondary.frameGeometry().x();

    // Moved by the operator near the corner, then grown: back onto the screen, no further.
    secondary.move(screen.right() - 150, screen.bottom() - 100);
    QApplication::processEvents();
    secondary.resize(400, 300);
    (void)QTest::qWaitFor([&] { return secondary.frameGeometry().bottomRight() == screen.bottomRight(); }, 2000);
    EXPECT_EQ(secondary.size(), QSize(400, 300));
    EXPECT_EQ(secondary.frameGeometry().bottomRight(), screen.bottomRight());
}

} // namespace

namespace {

// The identification window widens once a period is typed (its tables' times in ms): it stays
// wholly on the screen, where it once ran 47 px off its right edge.
TEST_F(WindowTest, TheIdentificationWindowStaysOnTheScreenAsATypedPeriodWidensIt)
{
    form->showMeasurement(simulatorMeasurement(100, 150));
    form->Identify->windowAction()->trigger();
    IdentificationWindow *window = form->Identify->identificationWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window->frameGeometry()));
    window->periodField()->setFocus();
    QTest::keyClicks(window->periodField(), QStringLiteral("1000"));
    QTest::keyClick(window->periodField(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(window->frameGeometry()));
}

} // namespace
