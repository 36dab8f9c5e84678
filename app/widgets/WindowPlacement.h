#pragma once

#include "widgets/SecondaryPlacement.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// A window's remembered place and size (its inside, as QWidget::geometry()), used only where it is still on a screen:
// its top-left corner on some screen's available area with its whole title bar or most of the window, its size no
// larger than that area. Screens change between runs (a projector unplugged, a laptop undocked).
std::optional<QRect> placementOnScreen(const std::optional<QRect> &remembered);

// Puts `window` where it was, if that is on a screen; false (the window untouched) otherwise.
bool restorePlacement(QWidget &window, const std::optional<QRect> &remembered);

// The parts of `main` a secondary window should leave in view: its chart and read-out.
void setWatchedParts(QWidget &main, const QList<QWidget *> &parts);
// `main`, its watched parts (the whole window where none were set) and the screens, as they are
// now.
PlacementScene placementScene(const QWidget &main);
// Places `window` by secondaryPlacement beside `main`, and again whenever it grows later; once
// the operator has moved it, a growth only brings it back wholly onto its screen.
void placeBeside(QWidget &window, const QWidget &main);
// Shows `window` raised and active; the first time as large as its contents, placed beside `main`.
void showBeside(QWidget &window, const QWidget &main, bool first);
