#pragma once

#include <QKeySequence>

class QAction;
class QObject;
class QWidget;

// A command of the main window, owned by `owner`: on `window`, so that its shortcut works from
// any of the window's controls (and, once shared, from every window), and on `chart`, whose
// context menu lists it.
QAction *windowCommand(QObject *owner, QWidget *window, QWidget *chart, const QKeySequence &shortcut = {});
