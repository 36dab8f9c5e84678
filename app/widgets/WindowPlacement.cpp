#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

std::optional<QRect> placementOnScreen(const std::optional<QRect> &remembered)
{
    if (!remembered)
        return std::nullopt;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect available = screen->availableGeometry();
        if (available.contains(remembered->topLeft()))
            return QRect(remembered->topLeft(), remembered->size().boundedTo(available.size()));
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
