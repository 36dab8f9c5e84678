#include "widgets/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

ErrorBox::ErrorBox(QWidget *parent)
    : QObject(parent)
    , m_parent(parent)
{
}

void ErrorBox::show(const QString &message)
{
    if (!m_waiting.contains(message))
        m_waiting.append(message);
    if (!m_box)
        showNext();
}

void ErrorBox::showNext()
{
    if (m_waiting.isEmpty())
        return;
    const QString message = m_waiting.takeFirst();
    auto *box = new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(), message, QMessageBox::Ok,
                                m_parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    connect(box, &QMessageBox::finished, this, [this] {
        m_box = nullptr;
        showNext();
    });
    m_box = box;
    box->open();
    emit shown(message);
}
