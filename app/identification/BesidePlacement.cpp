#include "identification/BesidePlacement.h"

#include <algorithm>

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
