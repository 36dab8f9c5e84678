#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

// How much of `rect` the screens show; screens do not overlap.
qint64 visibleArea(const QRect &rect)
{
    qint64 area = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect shown = screen->availableGeometry().intersected(rect);
        area += qint64(shown.width()) * shown.height();
    }
    return area;
}

} // namespace

std::optional<QRect> placementOnScreen(const std::optional<QRect> &remembered)
{
    if (!remembered)
        return std::nullopt;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect available = screen->availableGeometry();
        if (!available.contains(remembered->topLeft()))
            continue;
        const QRect placed(remembered->topLeft(), remembered->size().boundedTo(available.size()));
        // A corner on the screen is not enough (a laptop undocked from a larger screen): the
        // whole title bar must be there to drag the window by, or most of the window.
        const int titleHeight = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const QRect titleBar(placed.topLeft(), QSize(placed.width(), titleHeight));
        const qint64 area = qint64(placed.width()) * placed.height();
        if (available.contains(titleBar) || 2 * visibleArea(placed) > area)
            return placed;
        return std::nullopt;
    }
    return std::nullopt;
}

bool restorePlacement(QWidget &window, const std::optional<QRect> &remembered)
{
    const std::optional<QRect> placement = placementOnScreen(remembered);
    if (!placement)
        return false;
    window.resize(placement->size());
    window.move(placement->topLeft());
    return true;
}

QPoint besideMainWindow(const QRect &main, int width, const QRect &available)
{
    QPoint at(main.right() + 1, main.top());
    const int roomRight = available.right() - main.right();
    const int roomLeft = main.left() - available.left();
    if (roomRight < width)
        at.setX(roomLeft >= width || roomLeft > roomRight ? std::max(available.left(), main.left() - width)
                                                          : std::max(available.left(), available.right() + 1 - width));
    return at;
}

void showBeside(QWidget &window, const QWidget &main, bool first)
{
    if (first) {
        window.adjustSize();
        window.move(besideWindow(main, window.frameGeometry().size()));
    }
    window.show();
    window.raise();
    window.activateWindow();
}

QPoint besideWindow(const QWidget &main, QSize size)
{
    const QRect frame = main.frameGeometry();
    const QScreen *screen = main.screen();
    return screen ? besideMainWindow(frame, size.width(), screen->availableGeometry())
                  : QPoint(frame.right() + 1, frame.top());
}
