#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QWidget;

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
