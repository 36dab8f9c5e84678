#pragma once

#include "link/Measurement.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class Chart;
class ErrorBox;
class QAction;
class QWidget;

// What the operator chose in the file dialog: the path as typed or picked, and the filter that
// was selected. An empty path cancels.
struct FileChoice {
    QString path;
    QString filter;
};

// Takes the measurement in the chart out of the program: "Uložit data…" (CSV),
// "Uložit obrázek…" (PNG, or SVG where the build has Qt's SVG module) and "Kopírovat"
// (table and picture on the clipboard together). The actions work anywhere in the window and
// from the chart's context menu, and stay disabled until a measurement has been drawn.
class MeasurementExport : public QObject {
    Q_OBJECT
public:
    // Asks for the file to write, starting from the proposed path, with the filters offered
    // (the first one selected at first).
    using FileNameAsker =
        std::function<FileChoice(const QString &caption, const QString &proposedPath, const QStringList &filters)>;

    MeasurementExport(QWidget *window, Chart *chart, ErrorBox &errors);

    // What the chart has just drawn: later records overwriting the window's store do not change
    // what is exported until the chart is loaded again. `source`: the file it was read from, if
    // any, which no export may replace while it is drawn.
    void setMeasurement(const Measurement &measurement, const QString &source = {});

    // The file dialog when empty, and by default.
    void setFileNameAsker(FileNameAsker asker);

    // The actions' texts in the language applied; again after the language changes.
    void retranslate();

    QAction *saveDataAction() const { return m_saveData; }
    QAction *savePictureAction() const { return m_savePicture; }
    QAction *copyAction() const { return m_copy; }

    // Where a save of the measurement on the chart would start now.
    QString proposedPath(const QString &extension) const { return proposedPath(m_measurement, extension); }
    static bool svgAvailable();

private:
    // What a command exports, taken when it is given: a measurement drawn while its dialog is
    // open changes neither the file's name nor what the file holds.
    struct Taken {
        Measurement measurement;
        QSize chartSize;
        qreal devicePixelRatio = 1.0;
    };
    // The picture of a measurement taken, within the size that exported pictures keep to.
    static QSize pictureBound(const Taken &taken);

    Taken take() const;
    // Where a save of this measurement would start: e.g.
    // <folder>/prechodovka-2026-12-15-0612-A100-B150.csv, named after its trigger, the folder
    // being the last one saved into in this run, else the user's documents folder. Records
    // without a trigger are named after the moment of the save, without set-points.
    QString proposedPath(const Measurement &measurement, const QString &extension) const;
    void saveData();
    void savePicture();
    void copy();
    // Asks for the file with the filters offered; the name ends in the suffix of the format
    // chosen. Empty when cancelled, or when the operator would not replace a file.
    FileChoice askFile(const QString &caption, const QString &proposedPath, const QStringList &filters);
    // Writes all or nothing; a failure goes to the error box. True when the file is in place.
    bool writeFile(const QString &path, const QByteArray &bytes);
    void showSaveError(const QString &path, const QString &reason);
    // Whether `path` names the file the drawn measurement was read from, by a link or ".." too.
    bool isSource(const QString &path) const;
    // Says so in the error box when `path` is the source; true then.
    bool refusedAsSource(const QString &path);

    QWidget *m_window;
    Chart *m_chart;
    ErrorBox &m_errors;
    FileNameAsker m_askFileName;
    QAction *m_saveData;
    QAction *m_savePicture;
    QAction *m_copy;
    Measurement m_measurement;
    QString m_source;
    QString m_lastFolder;
};
