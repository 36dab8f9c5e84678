#include "widgets/SecondaryPlacement.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <vector>

namespace {

qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect shared = a.intersected(b);
    return shared.isEmpty() ? 0 : qint64(shared.width()) * shared.height();
}

// The positions worth trying along one axis: against each edge of the main window, of the
// watched parts and of the screen, on either side. The best place always touches one of them.
std::vector<int> edges(const QList<QRect> &rects, const QRect &screen, int extent, bool horizontal)
{
    std::vector<int> at;
    for (const QRect &r : rects) {
        const int low = horizontal ? r.left() : r.top();
        const int high = horizontal ? r.right() : r.bottom();
        at.insert(at.end(), {low - extent, low, high + 1, high + 1 - extent});
    }
    const int low = horizontal ? screen.left() : screen.top();
    const int high = horizontal ? screen.right() : screen.bottom();
    for (int &position : at)
        position = std::clamp(position, low, std::max(low, high + 1 - extent));
    at.push_back(low);
    at.push_back(std::max(low, high + 1 - extent));
    return at;
}

} // namespace

QRect secondaryPlacement(const PlacementScene &scene, QSize size)
{
    QList<QRect> rects = scene.watched;
    rects.append(scene.main);
    const QPoint preferred(scene.main.right() + 1, scene.main.top());
    using Cost = std::tuple<qint64, qint64, bool, int>;
    std::optional<Cost> best;
    QRect chosen(preferred, size);
    for (qsizetype s = 0; s < scene.screens.size(); ++s) {
        const QRect &screen = scene.screens[s];
        const QSize fitting = size.boundedTo(screen.size());
        for (const int x : edges(rects, screen, fitting.width(), true)) {
            for (const int y : edges(rects, screen, fitting.height(), false)) {
                const QRect place(QPoint(x, y), fitting);
                qint64 hidden = 0;
                for (const QRect &watched : scene.watched)
                    hidden += overlap(place, watched);
                const Cost cost{hidden, overlap(place, scene.main), s != 0,
                                std::abs(x - preferred.x()) + std::abs(y - preferred.y())};
                if (!best || cost < *best) {
                    best = cost;
                    chosen = place;
                }
            }
        }
    }
    return chosen;
}

QRect keptOnScreen(const QRect &frame, const QRect &screen)
{
    const QSize size = frame.size().boundedTo(screen.size());
    return {QPoint(std::clamp(frame.left(), screen.left(), screen.right() + 1 - size.width()),
                   std::clamp(frame.top(), screen.top(), screen.bottom() + 1 - size.height())),
            size};
}
