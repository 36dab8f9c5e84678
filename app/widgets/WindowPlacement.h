#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// A window's remembered place and size, used only where it is still on a screen: its top-left
// corner on some screen's available area with its whole title bar or most of the window, its
// size no larger than that area. Screens change between runs (a projector unplugged, a laptop
// undocked).
std::optional<QRect> placementOnScreen(const std::optional<QRect> &remembered);

// Puts `window` where it was, if that is on a screen; false (the window untouched) otherwise.
bool restorePlacement(QWidget &window, const std::optional<QRect> &remembered);

// Where a window of `size` (its frame) goes beside `main`: on its right where the screen has room,
// else on its left, else on the side with more room, as far from `main` as the screen allows;
// level with its top.
QPoint besideWindow(const QWidget &main, QSize size);
