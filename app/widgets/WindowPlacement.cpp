#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QVariant>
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
    window.setGeometry(*placement);
    return true;
}

namespace {

constexpr const char *WatchedProperty = "placementWatched";

QMargins frameMargins(const QWidget &window)
{
    const QRect inner = window.geometry();
    const QRect frame = window.frameGeometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// Where the frame of `window` goes; the window is made smaller where no screen holds it.
void placeFrame(QWidget &window, const QRect &frame, const QMargins &margins)
{
    const QSize inner = frame.size().shrunkBy(margins);
    if (inner.width() < window.width() || inner.height() < window.height())
        window.resize(inner.boundedTo(window.size()));
    window.move(frame.topLeft());
}

// Places a secondary window anew when it grows (a longer text, a wider table), so that it does
// not run off its screen; a window the operator has moved stays where it is as far as it can.
class GrowthPlacement : public QObject {
public:
    GrowthPlacement(QWidget &window, const QWidget &main, const QRect &placed)
        : QObject(&window)
        , m_window(window)
        , m_main(&main)
        , m_placed(placed)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Resize && m_main) {
            const auto *resize = static_cast<QResizeEvent *>(event);
            const bool larger = resize->size().width() > resize->oldSize().width()
                             || resize->size().height() > resize->oldSize().height();
            // After the resize is through: a move from inside it is lost on Windows.
            if (larger && !m_pending) {
                m_pending = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        m_pending = false;
                        grown();
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void grown()
    {
        if (!m_main)
            return;
        const QMargins margins = frameMargins(*m_main);
        const QRect frame(m_window.frameGeometry().topLeft(), m_window.size().grownBy(margins));
        if (frame.topLeft() == m_placed.topLeft()) {
            m_placed = secondaryPlacement(placementScene(*m_main), frame.size());
        } else if (const QScreen *screen = m_window.screen()) {
            // Moved by the operator: only back onto the screen it is on.
            m_placed = keptOnScreen(frame, screen->availableGeometry());
        } else {
            return;
        }
        placeFrame(m_window, m_placed, margins);
    }

    QWidget &m_window;
    QPointer<const QWidget> m_main;
    QRect m_placed;
    bool m_pending = false;
};

} // namespace

void setWatchedParts(QWidget &main, const QList<QWidget *> &parts)
{
    QVariantList list;
    for (QWidget *part : parts)
        list.append(QVariant::fromValue(static_cast<QObject *>(part)));
    main.setProperty(WatchedProperty, list);
}

PlacementScene placementScene(const QWidget &main)
{
    PlacementScene scene{main.frameGeometry(), {}, {}};
    for (const QVariant &part : main.property(WatchedProperty).toList()) {
        if (const auto *widget = qobject_cast<const QWidget *>(part.value<QObject *>()))
            scene.watched.append(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    }
    if (scene.watched.isEmpty())
        scene.watched.append(scene.main);
    const QScreen *own = main.screen();
    if (own)
        scene.screens.append(own->availableGeometry());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != own)
            scene.screens.append(screen->availableGeometry());
    }
    return scene;
}

void placeBeside(QWidget &window, const QWidget &main)
{
    // Its own frame is not known before it is shown: the main window's is the same.
    const QMargins margins = frameMargins(main);
    const QRect placed = secondaryPlacement(placementScene(main), window.size().grownBy(margins));
    placeFrame(window, placed, margins);
    new GrowthPlacement(window, main, placed);
}

void showBeside(QWidget &window, const QWidget &main, bool first)
{
    if (first) {
        window.adjustSize();
        placeBeside(window, main);
    }
    window.show();
    window.raise();
    window.activateWindow();
}
