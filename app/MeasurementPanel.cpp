#include "MeasurementPanel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel *createLine(QWidget *parent, const QColor &colour)
{
    auto *line = new QLabel(parent);
    // Plain text, so a screen reader reads the figures exactly as they are shown.
    line->setTextFormat(Qt::PlainText);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, colour);
    line->setPalette(palette);
    return line;
}

} // namespace

MeasurementPanel::MeasurementPanel(std::function<int()> pairsReceived, int pairsShown, QWidget *parent)
    : QFrame(parent)
    , m_pairsReceived(std::move(pairsReceived))
    , m_pairsShown(pairsShown)
{
    // Black behind the curves' own red and lime: both stay readable (contrast 5:1 and 15:1).
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    m_status = createLine(this, QColor(0xe0, 0xe0, 0xe0));
    m_figuresA = createLine(this, QColor(0xff, 0x00, 0x00));
    m_figuresB = createLine(this, QColor(0x00, 0xff, 0x00));
    m_status->setAccessibleDescription(QStringLiteral("Průběh měření"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(1);
    layout->addWidget(m_status);
    layout->addWidget(m_figuresA);
    layout->addWidget(m_figuresB);

    hide();
}

void MeasurementPanel::fitFont(const QString &widest)
{
    m_widest = widest;
    if (isVisible())
        applyFontFit();
}

void MeasurementPanel::showEvent(QShowEvent *event)
{
    applyFontFit();
    QFrame::showEvent(event);
}

void MeasurementPanel::applyFontFit()
{
    if (m_widest.isEmpty())
        return;
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    QFont font = this->font();
    while (QFontMetrics(font).horizontalAdvance(m_widest) > room && font.pointSizeF() - 0.5 >= 6.0)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    setFont(font);
    m_widest.clear();
}

void MeasurementPanel::measurementStarted()
{
    m_progress.start(m_pairsShown, MeasurementProgress::Clock::now());
    showProgress();
    if (!m_poll) {
        m_poll = new QTimer(this);
        m_poll->setInterval(PollMs);
        connect(m_poll, &QTimer::timeout, this, &MeasurementPanel::poll);
        m_poll->start();
    }
}

void MeasurementPanel::measurementDrawn(const QString &figuresA, const QString &figuresB, const QString &definitions)
{
    m_progress.finish();
    stopPolling();
    showProgress();
    m_figuresA->setText(figuresA);
    m_figuresB->setText(figuresB);
    m_figuresA->setToolTip(definitions);
    m_figuresB->setToolTip(definitions);
    show();
}

void MeasurementPanel::measurementCancelled()
{
    m_progress.cancel();
    stopPolling();
    showProgress();
}

void MeasurementPanel::poll()
{
    m_progress.observe(m_pairsReceived(), MeasurementProgress::Clock::now());
    if (!m_progress.waiting())
        stopPolling();
    showProgress();
}

void MeasurementPanel::stopPolling()
{
    if (!m_poll)
        return;
    m_poll->stop();
    // It may be the timer whose signal is being handled right now.
    m_poll->deleteLater();
    m_poll = nullptr;
}

void MeasurementPanel::showProgress()
{
    const QString text = QString::fromStdString(m_progress.text());
    // An unchanged text is not set again: no repaint for a poll that saw nothing new.
    if (m_status->text() != text)
        m_status->setText(text);
    if (!text.isEmpty())
        show();
}
