#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QWidget;

// Reports, once, when the first frame of a window is complete: the event loop runs the report
// after the paint pass that painted the first of its widgets, by which time the whole frame has
// been painted and handed to the window system.
class FirstFrameProbe : public QObject {
public:
    FirstFrameProbe(QWidget *window, std::function<void(std::int64_t)> done);
    ~FirstFrameProbe() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void(std::int64_t)> m_done;
    bool m_seen = false;
};

// Times each paint of one widget that `wanted` says counts: it lets the widget paint from inside
// the filter and calls `painted` right after with the times the paint began and ended.
class PaintEndProbe : public QObject {
public:
    PaintEndProbe(QWidget *widget, std::function<bool()> wanted,
                  std::function<void(std::int64_t, std::int64_t)> painted);
    ~PaintEndProbe() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    std::function<bool()> m_wanted;
    std::function<void(std::int64_t, std::int64_t)> m_painted;
};
