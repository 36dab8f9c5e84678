#include "PaintProbe.h"

#include "ProcessStats.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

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
