#include "journal/MeasurementHistory.h"

#include "chart/Chart.h"
#include "journal/HistoryWindow.h"
#include "journal/MeasurementJournal.h"
#include "journal/MeasurementOpening.h"

#include <QAction>

MeasurementHistory::MeasurementHistory(QWidget *window, Chart *chart, MeasurementJournal *journal,
                                       MeasurementOpening *opening)
    : QObject(window)
    , m_window(window)
    , m_journal(journal)
    , m_opening(opening)
{
    m_history = new QAction(this);
    m_history->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    m_history->setShortcutContext(Qt::WindowShortcut);
    // Between opening a file and opening one as the reference, in the chart's menu too.
    window->insertAction(opening->openReferenceAction(), m_history);
    chart->insertAction(opening->openReferenceAction(), m_history);
    retranslate();
    connect(m_history, &QAction::triggered, this, [this] {
        HistoryWindow *history = this->window();
        history->refresh();
        history->show();
        history->raise();
        history->activateWindow();
    });
    connect(m_journal, &MeasurementJournal::written, this, [this](const QString &path) {
        if (m_historyWindow)
            m_historyWindow->fileWritten(path);
    });
}

void MeasurementHistory::retranslate()
{
    m_history->setText(tr("Historie…"));
}

void MeasurementHistory::setSamplePeriod(std::optional<double> periodMs)
{
    if (m_historyWindow)
        m_historyWindow->setSamplePeriod(periodMs);
}

HistoryWindow *MeasurementHistory::window()
{
    if (!m_historyWindow) {
        // A window of its own, closed with the main one.
        m_historyWindow = new HistoryWindow(m_journal->folder(), m_window);
        connect(m_historyWindow, &HistoryWindow::openRequested, m_opening, &MeasurementOpening::open);
    }
    return m_historyWindow;
}
