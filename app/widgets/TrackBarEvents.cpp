#include "widgets/TrackBarEvents.h"

#include <QKeyEvent>
#include <QSlider>

namespace {

bool movesSlider(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

TrackBarEvents::TrackBarEvents(QSlider *slider)
    : QObject(slider)
    , m_slider(slider)
{
    // Every user action passes through actionTriggered, after the new position is set.
    connect(slider, &QAbstractSlider::actionTriggered, this, &TrackBarEvents::changed);
    connect(slider, &QAbstractSlider::sliderReleased, this, &TrackBarEvents::changed);
    slider->installEventFilter(this);
}

bool TrackBarEvents::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat() && movesSlider(key->key()))
            emit changed();
        break;
    }
    case QEvent::MouseButtonPress:
        m_trackPressed = true;
        break;
    case QEvent::MouseButtonRelease:
        // A released drag reports itself through sliderReleased; this is the end of a track click.
        if (m_trackPressed && !m_slider->isSliderDown())
            emit changed();
        m_trackPressed = false;
        break;
    default:
        break;
    }
    return false;
}
