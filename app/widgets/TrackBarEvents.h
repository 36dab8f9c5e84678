#pragma once

#include <QObject>

class QSlider;

// Gives a slider the change notifications of a classic track bar: one for every position
// change the user makes (drag, arrow and page keys, a click on the track, the wheel), and one
// more when a drag, a click or a key press ends, whether or not the position changed.
// Positions set by code notify nothing. While notifying, the new position is
// QSlider::sliderPosition(); value() follows just after.
class TrackBarEvents : public QObject {
    Q_OBJECT
public:
    explicit TrackBarEvents(QSlider *slider);

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSlider *m_slider;
    bool m_trackPressed = false;
};
