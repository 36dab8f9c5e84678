#pragma once

#include "appcore/MeasurementFile.h"
#include "link/Measurement.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Chart;
class ErrorBox;
class QAction;
class QWidget;

// "Otevřít měření…" (Ctrl+O) and "Otevřít jako referenci…": a CSV file back into the window.
// A file that is not a measurement's table gives one box naming the file, the line and what is
// wrong, and nothing else happens. A sweep's file opens as its last step, and as the whole sweep
// for the operating range's window.
class MeasurementOpening : public QObject {
    Q_OBJECT
public:
    // Asks for the file to open, starting in `folder`; empty cancels.
    using FileAsker = std::function<QString(const QString &caption, const QString &folder)>;

    MeasurementOpening(QWidget *window, Chart *chart, ErrorBox &errors);

    void setFileAsker(FileAsker asker);
    void retranslate();

    QAction *openAction() const { return m_open; }
    QAction *openReferenceAction() const { return m_openReference; }

    // Reads `path`: emits opened() (and sweepOpened() for a sweep's file) or shows the box.
    void open(const QString &path);

signals:
    void opened(const Measurement &measurement, const QString &path);
    // After opened() with its last step: every step of the sweep's file at `path`.
    void sweepOpened(const std::vector<Measurement> &steps, const QString &path);
    void referenceOpened(const Measurement &measurement);

private:
    // The file asked for, read; the box when it cannot be.
    std::optional<MeasurementFile::Read> ask(const QString &caption);
    // Emits what `read` of `path` holds, or shows why it holds nothing.
    void emitOpened(const MeasurementFile::Read &read, const QString &path);

    QWidget *m_window;
    ErrorBox &m_errors;
    FileAsker m_askFile;
    QAction *m_open;
    QAction *m_openReference;
    QString m_lastPath;
};
