#include "widgets/SharedShortcuts.h"

#include <QAction>
#include <QWidget>

void shareShortcuts(QWidget &main)
{
    // An application-wide shortcut of an action still needs the action on a visible, enabled
    // widget: the main window, which lives as long as the program.
    for (QAction *action : main.actions()) {
        if (!action->shortcuts().isEmpty())
            action->setShortcutContext(Qt::ApplicationShortcut);
    }
}
