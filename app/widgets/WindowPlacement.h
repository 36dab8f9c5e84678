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

// Where a window `width` wide opens beside the main window's frame `main` on a screen whose free
// area is `available`: on the main window's right where the screen has room, else on its left,
// else on the side with more room, as far from the main window as the screen allows; level with
// its top.
QPoint besideMainWindow(const QRect &main, int width, const QRect &available);
// The same for a window whose frame is `size` beside `main`, on `main`'s screen.
QPoint besideWindow(const QWidget &main, QSize size);
// Shows `window` raised and active; the first time as large as its contents, beside `main`.
void showBeside(QWidget &window, const QWidget &main, bool first);
