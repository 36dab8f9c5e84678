#pragma once

#include <QPoint>
#include <QRect>

// Where a window `width` wide opens beside the main window's frame `main` on a screen whose free
// area is `available`: on the main window's right where the screen has room, else on its left,
// else on the side with more room, as far from the main window as the screen allows; level with
// its top.
QPoint besideMainWindow(const QRect &main, int width, const QRect &available);
