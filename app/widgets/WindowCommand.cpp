#include "widgets/WindowCommand.h"

#include <QAction>
#include <QWidget>

QAction *windowCommand(QObject *owner, QWidget *window, QWidget *chart, const QKeySequence &shortcut)
{
    auto *action = new QAction(owner);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    chart->addAction(action);
    return action;
}
