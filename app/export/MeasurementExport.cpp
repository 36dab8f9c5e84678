#include "export/MeasurementExport.h"

#include "appcore/MeasurementFileName.h"
#include "appcore/Settings.h"
#include "appcore/WholeFile.h"
#include "chart/Chart.h"
#include "export/MeasurementPicture.h"
#include "link/SampleTable.h"
#include "widgets/ErrorBox.h"
#include "widgets/WindowCommand.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>

#ifdef PRECHODOVKA_SVG
#include <QSvgGenerator>
#endif

namespace {

// Pixels along either side of an exported picture, at most: a 4K screen's chart fits, while a
// window stretched far past every screen would otherwise make a picture of gigabytes.
constexpr int PictureSideLimit = 4096;

// "csv" of "Data CSV (*.csv)".
QString filterSuffix(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^ )]+)\\)"));
    return pattern.match(filter).captured(1);
}

// The filter whose suffix a name ends in, in any case; empty when none does.
QString filterOfSuffix(const QStringList &filters, const QString &suffix)
{
    for (const QString &filter : filters)
        if (!suffix.isEmpty() && filterSuffix(filter).compare(suffix, Qt::CaseInsensitive) == 0)
            return filter;
    return {};
}

FileChoice askWithFileDialog(QWidget *parent, const QString &caption, const QString &proposedPath,
                             const QStringList &filters)
{
    QFileDialog dialog(parent, caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDirectory(QFileInfo(proposedPath).absolutePath());
    dialog.selectFile(QFileInfo(proposedPath).fileName());
    // The dialog itself adds the chosen filter's suffix to a name without one, before it asks
    // whether to replace a file of that name. Choosing another filter changes the suffix of a
    // name that ends in one of the offered formats, the proposed name's among them.
    dialog.setDefaultSuffix(filterSuffix(filters.value(0)));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString &filter) {
        const QString suffix = filterSuffix(filter);
        dialog.setDefaultSuffix(suffix);
        const QFileInfo typed(dialog.selectedFiles().value(0));
        if (!filterOfSuffix(filters, typed.suffix()).isEmpty())
            dialog.selectFile(typed.completeBaseName() + QLatin1Char('.') + suffix);
    });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {dialog.selectedFiles().value(0), dialog.selectedNameFilter()};
}

} // namespace

MeasurementExport::MeasurementExport(QWidget *window, Chart *chart, ErrorBox &errors)
    : QObject(window)
    , m_window(window)
    , m_chart(chart)
    , m_errors(errors)
{
    setFileNameAsker({});
    // The folder saved into in an earlier run, while it is there.
    if (const QString folder = Settings().exportFolder(); !folder.isEmpty() && QFileInfo(folder).isDir())
        m_lastFolder = folder;
    m_saveData = windowCommand(this, window, chart, QKeySequence(Qt::CTRL | Qt::Key_S));
    m_savePicture = windowCommand(this, window, chart, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    m_copy = windowCommand(this, window, chart, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    // Nothing to export until a measurement is drawn.
    for (QAction *action : {m_saveData, m_savePicture, m_copy})
        action->setEnabled(false);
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

void MeasurementExport::setMeasurement(const Measurement &measurement, const QString &source)
{
    m_measurement = measurement;
    m_source = source;
    for (QAction *action : {m_saveData, m_savePicture, m_copy})
        action->setEnabled(true);
}

void MeasurementExport::setFileNameAsker(FileNameAsker asker)
{
    if (!asker) {
        asker = [window = m_window](const QString &caption, const QString &path, const QStringList &filters) {
            return askWithFileDialog(window, caption, path, filters);
        };
    }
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

MeasurementExport::Taken MeasurementExport::take() const
{
    return {m_measurement, m_chart->size(), m_chart->devicePixelRatioF()};
}

QSize MeasurementExport::pictureBound(const Taken &taken)
{
    const int side = static_cast<int>(PictureSideLimit / taken.devicePixelRatio);
    return {side, side};
}

QString MeasurementExport::proposedPath(const Measurement &measurement, const QString &extension) const
{
    QString folder = m_lastFolder;
    if (folder.isEmpty()) {
        // The documents folder is named even where it was never made (or was removed); a dialog
        // opened there would start wherever the program was started from.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        folder = !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
    }
    const MeasurementFileName name = MeasurementFileName::of(measurement, QDateTime::currentDateTime());
    return QDir(folder).filePath(name.toString(MeasurementFileName::Precision::Minutes, extension));
}

FileChoice MeasurementExport::askFile(const QString &caption, const QString &proposedPath, const QStringList &filters)
{
    FileChoice choice = m_askFileName(caption, proposedPath, filters);
    if (choice.path.isEmpty())
        return {};
    // A name that ends in one of the offered formats' suffixes is of that format. Any other gets
    // the chosen filter's suffix, so that the file says what it is; the dialog asked about the
    // name without it, so replacing a file of the longer name is asked here.
    const QString named = filterOfSuffix(filters, QFileInfo(choice.path).suffix());
    if (!named.isEmpty()) {
        choice.filter = named;
        return choice;
    }
    if (!filters.contains(choice.filter))
        choice.filter = filters.value(0);
    choice.path += QLatin1Char('.') + filterSuffix(choice.filter);
    // The file the measurement was read from is refused after this, without a question first.
    if (QFileInfo::exists(choice.path) && !isSource(choice.path)) {
        const auto answer = QMessageBox::question(
            m_window, caption,
            tr("Soubor %1 již existuje.\nChcete jej nahradit?").arg(QDir::toNativeSeparators(choice.path)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return {};
    }
    return choice;
}

bool MeasurementExport::isSource(const QString &path) const
{
    if (m_source.isEmpty())
        return false;
    const QString source = QFileInfo(m_source).canonicalFilePath();
    return !source.isEmpty() && QFileInfo(path).canonicalFilePath() == source;
}

bool MeasurementExport::refusedAsSource(const QString &path)
{
    if (!isSource(path))
        return false;
    m_errors.show(tr("Soubor %1 je otevřené měření, nelze je jím nahradit: uložte je pod jiným jménem.")
                      .arg(QDir::toNativeSeparators(path)));
    return true;
}

bool MeasurementExport::writeFile(const QString &path, const QByteArray &bytes)
{
    // Whole or not at all: an older file of that name stays as it was if this one cannot be.
    if (const auto reason = WholeFile::write(path, bytes)) {
        showSaveError(path, *reason);
        return false;
    }
    m_lastFolder = QFileInfo(path).absolutePath();
    Settings().setExportFolder(m_lastFolder);
    return true;
}

void MeasurementExport::showSaveError(const QString &path, const QString &reason)
{
    m_errors.show(tr("Soubor nelze uložit: %1: %2").arg(QDir::toNativeSeparators(path), reason));
}

void MeasurementExport::saveData()
{
    const Taken taken = take();
    const FileChoice choice = askFile(tr("Uložit data"), proposedPath(taken.measurement, QStringLiteral("csv")),
                                      {tr("Data CSV (*.csv)")});
    if (choice.path.isEmpty() || refusedAsSource(choice.path))
        return;
    writeFile(choice.path, QByteArray::fromStdString(sampleTable(taken.measurement, ',')));
}

void MeasurementExport::savePicture()
{
    const Taken taken = take();
    QStringList filters{tr("Obrázek PNG (*.png)")};
    if (svgAvailable())
        filters << tr("Obrázek SVG (*.svg)");
    const FileChoice choice = askFile(tr("Uložit obrázek"), proposedPath(taken.measurement, QStringLiteral("png")),
                                      filters);
    if (choice.path.isEmpty() || refusedAsSource(choice.path))
        return;
    const QString &path = choice.path;
    const bool svg = filterSuffix(choice.filter) == QLatin1String("svg");
    MeasurementPicture picture(*m_chart, taken.chartSize, pictureBound(taken), taken.measurement);

    // Made in memory first (tens of kilobytes), so that the file sees one plain write.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool made = false;
    if (!svg) {
        made = picture.toImage(taken.devicePixelRatio).save(&buffer, "PNG");
    } else {
#ifdef PRECHODOVKA_SVG
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(picture.size());
        generator.setViewBox(QRect(QPoint(0, 0), picture.size()));
        generator.setTitle(m_chart->accessibleName());
        if (const auto &trigger = taken.measurement.trigger()) {
            generator.setDescription(tr("Motor A %1, motor B %2, %3")
                                         .arg(trigger->setpoints.a)
                                         .arg(trigger->setpoints.b)
                                         .arg(MeasurementFileName::triggerTime(*trigger).toString(Qt::ISODate)));
        }
        QPainter painter;
        made = painter.begin(&generator);
        if (made) {
            picture.paint(painter);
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
    const Taken taken = take();
    MeasurementPicture picture(*m_chart, taken.chartSize, pictureBound(taken), taken.measurement);
    auto *data = new QMimeData;
    data->setText(QString::fromStdString(sampleTable(taken.measurement, '\t')));
    data->setImageData(picture.toImage(taken.devicePixelRatio));
    QGuiApplication::clipboard()->setMimeData(data);
}
