#include "widgets/EdgeAnchor.h"

#include <QEvent>
#include <QWidget>

EdgeAnchor::EdgeAnchor(QWidget *widget, QSize parentSize, Qt::Orientations grow)
    : QObject(widget)
    , m_widget(widget)
    , m_smallest(widget->size())
    , m_margins(parentSize.width() - widget->geometry().right() - 1,
                parentSize.height() - widget->geometry().bottom() - 1)
    , m_grow(grow)
{
    widget->parentWidget()->installEventFilter(this);
}

bool EdgeAnchor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_widget->parentWidget()) {
        const QSize parent = m_widget->parentWidget()->size();
        QSize fill(parent.width() - m_margins.width() - m_widget->x(),
                   parent.height() - m_margins.height() - m_widget->y());
        if (!m_grow.testFlag(Qt::Horizontal))
            fill.setWidth(m_smallest.width());
        if (!m_grow.testFlag(Qt::Vertical))
            fill.setHeight(m_smallest.height());
        m_widget->resize(fill.expandedTo(m_smallest));
    }
    return false;
}
