// The remembered place under a real window manager (openbox on Xvfb, started by
// under-window-manager.sh): the frame the manager draws around the window must not move it
// between runs.
#include "app/Unit1.h"
#include "appcore/Settings.h"
#include "journal/HistoryWindow.h"
#include "journal/MeasurementHistory.h"

#include <QAction>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Until the manager has framed `window` and told Qt where the frame is.
bool framed(QWidget &window)
{
    return QTest::qWaitForWindowExposed(&window)
        && QTest::qWaitFor([&] { return window.frameGeometry().top() < window.geometry().top(); }, 5000);
}

std::unique_ptr<TForm1> started()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    return form;
}

TEST(WindowManagerPlace, TheMainWindowComesBackWhereItWasClosedFrameAndAll)
{
    QFile::remove(Settings().fileName());
    auto form = started();
    ASSERT_TRUE(framed(*form));
    form->move(150, 120);
    form->resize(760, 560);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->frameGeometry().topLeft() == QPoint(150, 120); }, 5000))
        << form->frameGeometry().x() << "," << form->frameGeometry().y();
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        form->close();
        form.reset();
        form = started();
        ASSERT_TRUE(framed(*form));
        // The manager may settle the frame a moment after mapping.
        (void)QTest::qWaitFor([&] { return form->frameGeometry().topLeft() == QPoint(150, 120); }, 2000);
        EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(150, 120));
        EXPECT_EQ(form->size(), QSize(760, 560));
    }
}

} // namespace
