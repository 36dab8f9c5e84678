#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Reports, once, when the first frame of a window is complete: the event loop runs the report
// after the paint pass that painted the first of its widgets, by which time the whole frame has
// been painted and handed to the window system.
class FirstFrameProbe : public QObject {
public:
    FirstFrameProbe(QWidget *window, std::function<void()> done);
    ~FirstFrameProbe() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void()> m_done;
    bool m_seen = false;
};
