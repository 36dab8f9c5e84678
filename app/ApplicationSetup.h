#pragma once

#include <QFont>

// Who the program is to Qt and to the desktop: its name (for settings and data folders), the
// name shown, the installed menu entry; and numbers as Czech writes them, Czech being the
// program's language. For the program and for everything that starts its window: the
// benchmarks, the screenshot tool, the tests. Call after the application object exists.
void setUpApplication();

// The font the controls were sized for: the classic 8-point dialog font, as Liberation Sans,
// which has Arial's metrics, with the nearest fallbacks after it.
QFont designFont();
