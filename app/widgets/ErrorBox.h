#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>

// The critical message box that reports errors to the operator. It opens without a nested
// event loop, so received characters keep being handled while it is up; an error raised
// meanwhile waits for the open box to be closed, and the same text never waits twice.
class ErrorBox : public QObject {
    Q_OBJECT
public:
    explicit ErrorBox(QWidget *parent);

    void show(const QString &message);

    // The box on screen, if any; tests read its text and close it without a person.
    QMessageBox *current() const { return m_box; }
    const QStringList &waiting() const { return m_waiting; }

signals:
    void shown(const QString &message);

private:
    void showNext();

    QWidget *m_parent;
    QPointer<QMessageBox> m_box;
    QStringList m_waiting;
};
