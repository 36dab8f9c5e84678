#include "app/FirstFrameProbe.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

FirstFrameProbe::FirstFrameProbe(QWidget *window, std::function<void()> done)
    : m_window(window)
    , m_done(std::move(done))
{
    qApp->installEventFilter(this);
}

FirstFrameProbe::~FirstFrameProbe()
{
    qApp->removeEventFilter(this);
}

bool FirstFrameProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == m_window) {
        m_seen = true;
        // Queued: it runs when the paint pass, flush included, has returned to the event loop.
        QMetaObject::invokeMethod(
            this, [this] { m_done(); }, Qt::QueuedConnection);
    }
    return false;
}
