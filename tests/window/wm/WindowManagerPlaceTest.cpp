// The remembered place under a real window manager (openbox on Xvfb, started by
// under-window-manager.sh): the frame the manager draws around the window must not move it
// between runs.
#include "app/Unit1.h"
#include "appcore/Settings.h"
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Until the manager has taken `window` in: it gives a new window the focus once it has framed it.
bool managed(QWidget &window)
{
    return QTest::qWaitForWindowExposed(&window) && QTest::qWaitForWindowActive(&window);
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
    ASSERT_TRUE(managed(*form));
    // Qt learns the frame from the manager's answer to a move that came after the frame: moved
    // until it knows it, as an operator's drag would.
    form->resize(760, 560);
    int step = 0;
    const auto framedThere = [&] {
        if (form->frameGeometry().topLeft() == QPoint(150, 120) && form->frameGeometry().top() < form->geometry().top())
            return true;
        form->move(150 + (++step % 2), 120);
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(framedThere, 5000)) << form->frameGeometry().x() << "," << form->frameGeometry().y();
    const QRect inside = form->geometry();
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        form->close();
        form.reset();
        form = started();
        ASSERT_TRUE(managed(*form));
        // The manager may settle the window a moment after mapping it.
        (void)QTest::qWaitFor([&] { return form->geometry() == inside; }, 2000);
        EXPECT_EQ(form->geometry(), inside);
    }
}

} // namespace
