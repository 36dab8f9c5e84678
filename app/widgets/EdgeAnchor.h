#pragma once

#include <QObject>
#include <QSize>

class QWidget;

// Keeps a widget's right and bottom edges at fixed distances from its parent's, so the widget
// grows with its parent; its top-left corner stays and it never gets smaller than it started.
class EdgeAnchor : public QObject {
public:
    // At `parentSize` the widget has its present geometry; that sets the distances kept.
    // `grow` says which of its edges follow: the right one, the bottom one, or both.
    EdgeAnchor(QWidget *widget, QSize parentSize, Qt::Orientations grow = Qt::Horizontal | Qt::Vertical);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    QSize m_smallest;
    QSize m_margins; // to the parent's right and bottom edges
    Qt::Orientations m_grow;
};
