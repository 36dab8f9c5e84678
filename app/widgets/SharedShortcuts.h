#pragma once

class QWidget;

// Makes the shortcuts of `main`'s commands answer from every window of the program, not only
// from `main`: the identification, tuning and history windows do not repeat them, and a key
// must do the same whichever window has the focus. A modal dialog still holds them back. Called
// once every command is on `main`.
void shareShortcuts(QWidget &main);
