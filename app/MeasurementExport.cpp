#include "MeasurementExport.h"

#include "Chart.h"
#include "ErrorBox.h"
#include "SampleTable.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef PRECHODOVKA_SVG
#include <QSvgGenerator>
#endif

namespace {

QAction *createAction(const QKeySequence &shortcut, QWidget *window, Chart *chart, QObject *owner)
{
    auto *action = new QAction(owner);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(false);
    // On the window for the shortcut from any control, on the chart for its context menu.
    window->addAction(action);
    chart->addAction(action);
    return action;
}

QDateTime triggerTime(const Measurement::Trigger &trigger)
{
    using namespace std::chrono;
    return QDateTime::fromMSecsSinceEpoch(duration_cast<milliseconds>(trigger.time.time_since_epoch()).count());
}

QString defaultFileNameAsker(QWidget *parent, const QString &caption, const QString &proposedPath,
                             const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, proposedPath, filter);
}

} // namespace

MeasurementExport::MeasurementExport(QWidget *window, Chart *chart, ErrorBox &errors)
    : QObject(window)
    , m_window(window)
    , m_chart(chart)
    , m_errors(errors)
    , m_askFileName([window](const QString &caption, const QString &path, const QString &filter) {
        return defaultFileNameAsker(window, caption, path, filter);
    })
{
    m_saveData = createAction(QKeySequence(Qt::CTRL | Qt::Key_S), window, chart, this);
    m_savePicture = createAction(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), window, chart, this);
    m_copy = createAction(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), window, chart, this);
    retranslate();
    chart->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(m_saveData, &QAction::triggered, this, &MeasurementExport::saveData);
    connect(m_savePicture, &QAction::triggered, this, &MeasurementExport::savePicture);
    connect(m_copy, &QAction::triggered, this, &MeasurementExport::copy);
}

void MeasurementExport::retranslate()
{
    m_saveData->setText(tr("Uložit data…"));
    m_savePicture->setText(tr("Uložit obrázek…"));
    m_copy->setText(tr("Kopírovat"));
}

void MeasurementExport::setMeasurement(const Measurement &measurement)
{
    m_measurement = measurement;
    for (QAction *action : {m_saveData, m_savePicture, m_copy})
        action->setEnabled(true);
}

void MeasurementExport::setFileNameAsker(FileNameAsker asker)
{
    m_askFileName = std::move(asker);
}

bool MeasurementExport::svgAvailable()
{
#ifdef PRECHODOVKA_SVG
    return true;
#else
    return false;
#endif
}

QString MeasurementExport::proposedPath(const QString &extension) const
{
    QString folder = m_lastFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const auto &trigger = m_measurement.trigger();
    const QDateTime time = trigger ? triggerTime(*trigger) : QDateTime::currentDateTime();
    QString name = QStringLiteral("prechodovka-") + time.toString(QStringLiteral("yyyy-MM-dd-HHmm"));
    if (trigger)
        name += QStringLiteral("-A%1-B%2").arg(trigger->setpoints.a).arg(trigger->setpoints.b);
    name += QLatin1Char('.') + extension;
    return QDir(folder).filePath(name);
}

bool MeasurementExport::writeFile(const QString &path, const QByteArray &bytes)
{
    // The temporary file beside the target is renamed over it only once everything is written.
    // Unbuffered and in a loop: a write cut short by a full disk returns what fit, and only the
    // next one fails with the system's reason. (Through the buffer, QSaveFile of Qt 6.4 lost the
    // reason and even committed such a cut-short file over the old one.)
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qint64 at = 0; written && at < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + at, bytes.size() - at);
        written = count > 0;
        at += count;
    }
    if (!written || !file.commit()) {
        showSaveError(path, file.errorString());
        return false;
    }
    m_lastFolder = QFileInfo(path).absolutePath();
    return true;
}

void MeasurementExport::showSaveError(const QString &path, const QString &reason)
{
    m_errors.show(tr("Soubor nelze uložit: %1: %2").arg(QDir::toNativeSeparators(path), reason));
}

void MeasurementExport::saveData()
{
    const QString path = m_askFileName(tr("Uložit data"), proposedPath(QStringLiteral("csv")), tr("Data CSV (*.csv)"));
    if (path.isEmpty())
        return;
    writeFile(path, QByteArray::fromStdString(sampleTable(m_measurement, ',')));
}

void MeasurementExport::savePicture()
{
    QString filter = tr("Obrázek PNG (*.png)");
    if (svgAvailable())
        filter += QStringLiteral(";;") + tr("Obrázek SVG (*.svg)");
    QString path = m_askFileName(tr("Uložit obrázek"), proposedPath(QStringLiteral("png")), filter);
    if (path.isEmpty())
        return;
    // The extension chooses the format; any other name gets ".png" so the file says what it is.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool svg = svgAvailable() && suffix == QLatin1String("svg");
    if (!svg && suffix != QLatin1String("png"))
        path += QStringLiteral(".png");

    // Made in memory first (tens of kilobytes), so that the file sees one plain write.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool made = false;
    if (!svg) {
        made = m_chart->grab().save(&buffer, "PNG");
    } else {
#ifdef PRECHODOVKA_SVG
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(m_chart->size());
        generator.setViewBox(m_chart->rect());
        generator.setTitle(m_chart->accessibleName());
        if (const auto &trigger = m_measurement.trigger()) {
            generator.setDescription(tr("Motor A %1, motor B %2, %3")
                                         .arg(trigger->setpoints.a)
                                         .arg(trigger->setpoints.b)
                                         .arg(triggerTime(*trigger).toString(Qt::ISODate)));
        }
        QPainter painter;
        made = painter.begin(&generator);
        if (made) {
            m_chart->render(&painter);
            painter.end();
        }
#endif
    }
    if (!made) {
        showSaveError(path, tr("obrázek se nepodařilo vytvořit"));
        return;
    }
    writeFile(path, bytes);
}

void MeasurementExport::copy()
{
    // One entry holding both: a spreadsheet takes the text, an image editor the picture.
    auto *data = new QMimeData;
    data->setText(QString::fromStdString(sampleTable(m_measurement, '\t')));
    data->setImageData(m_chart->grab().toImage());
    QGuiApplication::clipboard()->setMimeData(data);
}
