#include "journal/MeasurementOpening.h"

#include "chart/Chart.h"
#include "widgets/ErrorBox.h"
#include "journal/HistoryWindow.h"
#include "appcore/MeasurementFile.h"
#include "appcore/Settings.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

MeasurementOpening::MeasurementOpening(QWidget *window, Chart *chart, ErrorBox &errors, QString journalFolder)
    : QObject(window)
    , m_window(window)
    , m_errors(errors)
    , m_journalFolder(std::move(journalFolder))
{
    setFileAsker({});
    m_open = new QAction(this);
    m_open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_open->setShortcutContext(Qt::WindowShortcut);
    m_openReference = new QAction(this);
    m_history = new QAction(this);
    m_history->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    m_history->setShortcutContext(Qt::WindowShortcut);
    for (QAction *action : {m_open, m_history, m_openReference}) {
        window->addAction(action);
        chart->addAction(action);
    }
    retranslate();
    connect(m_open, &QAction::triggered, this, [this] {
        if (auto measurement = ask(m_open->text()))
            emit opened(*measurement, m_lastPath);
    });
    connect(m_history, &QAction::triggered, this, [this] {
        HistoryWindow *window = history();
        window->refresh();
        window->show();
        window->raise();
        window->activateWindow();
    });
    connect(m_openReference, &QAction::triggered, this, [this] {
        if (auto measurement = ask(m_openReference->text()))
            emit referenceOpened(*measurement);
    });
}

void MeasurementOpening::retranslate()
{
    m_open->setText(tr("Otevřít měření…"));
    m_openReference->setText(tr("Otevřít jako referenci…"));
    m_history->setText(tr("Historie…"));
}

HistoryWindow *MeasurementOpening::history()
{
    if (!m_historyWindow) {
        // A window of its own, closed with the main one.
        m_historyWindow = new HistoryWindow(m_journalFolder, m_window);
        connect(m_historyWindow, &HistoryWindow::openRequested, this, &MeasurementOpening::open);
    }
    return m_historyWindow;
}

void MeasurementOpening::setFileAsker(FileAsker asker)
{
    if (!asker) {
        asker = [this](const QString &caption, const QString &folder) {
            return QFileDialog::getOpenFileName(m_window, caption, folder, tr("Data CSV (*.csv);;Všechny soubory (*)"));
        };
    }
    m_askFile = std::move(asker);
}

std::optional<Measurement> MeasurementOpening::ask(const QString &caption)
{
    // The folder of the file opened last, else the one saved into last.
    const QString folder = m_lastPath.isEmpty() ? Settings().exportFolder() : QFileInfo(m_lastPath).absolutePath();
    const QString path = m_askFile(QString(caption).remove(QStringLiteral("…")), folder);
    if (path.isEmpty())
        return std::nullopt;
    MeasurementFile::Read read = MeasurementFile::read(path);
    if (!read.measurement) {
        m_errors.show(read.error);
        return std::nullopt;
    }
    m_lastPath = path;
    return read.measurement;
}

void MeasurementOpening::open(const QString &path)
{
    MeasurementFile::Read read = MeasurementFile::read(path);
    if (!read.measurement) {
        m_errors.show(read.error);
        return;
    }
    emit opened(*read.measurement, path);
}
