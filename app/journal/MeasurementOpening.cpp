#include "journal/MeasurementOpening.h"

#include "appcore/MeasurementFile.h"
#include "appcore/Settings.h"
#include "chart/Chart.h"
#include "widgets/ErrorBox.h"
#include "widgets/WindowCommand.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

MeasurementOpening::MeasurementOpening(QWidget *window, Chart *chart, ErrorBox &errors)
    : QObject(window)
    , m_window(window)
    , m_errors(errors)
{
    setFileAsker({});
    m_open = windowCommand(this, window, chart, QKeySequence(Qt::CTRL | Qt::Key_O));
    m_openReference = windowCommand(this, window, chart);
    retranslate();
    connect(m_open, &QAction::triggered, this, [this] {
        if (const auto read = ask(m_open->text()))
            emitOpened(*read, m_lastPath);
    });
    connect(m_openReference, &QAction::triggered, this, [this] {
        // A sweep's reference is its last step, as the chart shows a sweep opened.
        if (const auto read = ask(m_openReference->text()))
            emit referenceOpened(*read->measurement);
    });
}

void MeasurementOpening::retranslate()
{
    m_open->setText(tr("Otevřít měření…"));
    m_openReference->setText(tr("Otevřít jako referenci…"));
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

std::optional<MeasurementFile::Read> MeasurementOpening::ask(const QString &caption)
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
    return read;
}

void MeasurementOpening::open(const QString &path)
{
    emitOpened(MeasurementFile::read(path), path);
}

void MeasurementOpening::emitOpened(const MeasurementFile::Read &read, const QString &path)
{
    if (!read.measurement) {
        m_errors.show(read.error);
        return;
    }
    emit opened(*read.measurement, path);
    if (!read.sweep.empty())
        emit sweepOpened(read.sweep, path);
}
