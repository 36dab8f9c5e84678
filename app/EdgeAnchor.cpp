#include "EdgeAnchor.h"

#include <QEvent>
#include <QWidget>

EdgeAnchor::EdgeAnchor(QWidget *widget, QSize designedParentSize)
    : QObject(widget)
    , m_widget(widget)
    , m_designedSize(widget->size())
    , m_margins(designedParentSize.width() - widget->geometry().right() - 1,
                designedParentSize.height() - widget->geometry().bottom() - 1)
{
    widget->parentWidget()->installEventFilter(this);
}

bool EdgeAnchor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_widget->parentWidget()) {
        const QSize parent = m_widget->parentWidget()->size();
        const QSize fill(parent.width() - m_margins.width() - m_widget->x(),
                         parent.height() - m_margins.height() - m_widget->y());
        m_widget->resize(fill.expandedTo(m_designedSize));
    }
    return false;
}
