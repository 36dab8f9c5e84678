#include "PaintProbe.h"

#include "ProcessStats.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

FirstFrameProbe::FirstFrameProbe(QWidget *window, std::function<void(std::int64_t)> done)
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
            this, [this] { m_done(benchstats::monotonicNs()); }, Qt::QueuedConnection);
    }
    return false;
}

PaintEndProbe::PaintEndProbe(QWidget *widget, std::function<bool()> wanted,
                             std::function<void(std::int64_t, std::int64_t)> painted)
    : m_widget(widget)
    , m_wanted(std::move(wanted))
    , m_painted(std::move(painted))
{
    m_widget->installEventFilter(this);
}

PaintEndProbe::~PaintEndProbe()
{
    m_widget->removeEventFilter(this);
}

bool PaintEndProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_widget || event->type() != QEvent::Paint || !m_wanted())
        return false;
    // The widget paints now, through its own event(); the filter then swallows the original.
    const std::int64_t began = benchstats::monotonicNs();
    watched->event(event);
    m_painted(began, benchstats::monotonicNs());
    return true;
}
