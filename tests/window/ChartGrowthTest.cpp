#include "chart/Chart.h"
#include "WaitFor.h"
#include "WindowTest.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace {

TEST_F(WindowTest, ChartGrowsWithTheWindowAndNothingElseMoves)
{
    QList<std::pair<QWidget *, QRect>> others;
    for (QWidget *control :
         QList<QWidget *>{form->Label1, form->Label2, form->Label3, form->MotorA, form->MotorB, form->StartB,
                          form->OtevriB, form->StopB, form->PrechodB, form->PortSelect, form->ZavriB, form->Plynule})
        others.append({control, control->geometry()});
    const QRectF designedArea = form->Plot->plotArea();
    const QWidget *client = form->Plot->parentWidget();
    const QSize startSize = form->size();
    const int rightGap = client->width() - form->Plot->geometry().right() - 1;
    ASSERT_EQ(form->Plot->geometry(), QRect(8, 160, 721, 361));

    // The chart grows by as much as the window.
    form->resize(startSize + QSize(257, 249));
    ASSERT_TRUE(waitFor([&] { return form->Plot->geometry() == QRect(8, 160, 721 + 257, 361 + 249); }))
        << form->Plot->width() << "x" << form->Plot->height();
    // The curves get the room: the axis labels take about as much as before.
    EXPECT_GT(form->Plot->plotArea().width(), designedArea.width() + 240);
    EXPECT_GT(form->Plot->plotArea().height(), designedArea.height() + 240);
    for (const auto &[control, geometry] : others)
        EXPECT_EQ(control->geometry(), geometry) << control->metaObject()->className();

    // Smaller than designed: the chart stays at its design size and the window scrolls.
    form->resize(600, 400);
    ASSERT_TRUE(waitFor([&] { return form->Plot->size() == QSize(721, 361); }))
        << form->Plot->width() << "x" << form->Plot->height();
    EXPECT_EQ(form->Plot->pos(), QPoint(8, 160));
    const auto *scroll = form->findChild<QScrollArea *>();
    EXPECT_TRUE(waitFor(
        [&] { return scroll->horizontalScrollBar()->isVisible() && scroll->verticalScrollBar()->isVisible(); }));

    // Wider only: it grows in that direction alone, up to the vertical scroll bar.
    form->resize(900, 400);
    ASSERT_TRUE(waitFor([&] { return form->Plot->width() > 721 && client->width() > 737; }));
    EXPECT_EQ(client->width() - form->Plot->geometry().right() - 1, rightGap);
    EXPECT_EQ(client->width(), scroll->viewport()->width());
    EXPECT_EQ(form->Plot->height(), 361);
}

} // namespace
