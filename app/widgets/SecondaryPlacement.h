#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// What the place of a secondary window (identification, tuning, history) is chosen from, in
// global coordinates: the main window's frame, the parts of it the operator watches (its chart
// and read-out) and every screen's free area, the main window's screen first.
struct PlacementScene {
    QRect main;
    QList<QRect> watched;
    QList<QRect> screens;
};

// The frame of a secondary window `size` large: wholly on one screen (smaller where no screen
// holds it), hiding as little of the watched parts as it can, then as little of the rest of the
// main window; among places that hide the same, on the main window's screen, then nearest to
// the main window's right edge level with its top. So it opens beside the main window where a
// screen has room, and over the main window's controls rather than its chart where none has.
QRect secondaryPlacement(const PlacementScene &scene, QSize size);

// `frame` moved the least to lie wholly on `screen`, and made no larger than it.
QRect keptOnScreen(const QRect &frame, const QRect &screen);
