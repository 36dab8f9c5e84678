#pragma once

#include <QObject>
#include <QSize>

class QWidget;

// Keeps a widget's right and bottom edges as far from its parent's as designed, so the widget
// grows with its parent; its top-left corner stays and it never gets smaller than designed.
class EdgeAnchor : public QObject {
public:
    // `designedParentSize` is the parent's size the widget's geometry was designed for.
    EdgeAnchor(QWidget *widget, QSize designedParentSize);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    QSize m_designedSize;
    QSize m_margins; // to the parent's right and bottom edges
};
