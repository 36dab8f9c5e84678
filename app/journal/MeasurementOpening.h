#pragma once

#include "link/Measurement.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class Chart;
class ErrorBox;
class QAction;
class QWidget;

// "Otevřít měření…" (Ctrl+O) and "Otevřít jako referenci…": a CSV file back into the window.
// A file that is not a measurement's table gives one box naming the file, the line and what is
// wrong, and nothing else happens.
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

    // Reads `path`: emits opened() or shows the box.
    void open(const QString &path);

signals:
    void opened(const Measurement &measurement, const QString &path);
    void referenceOpened(const Measurement &measurement);

private:
    // The file asked for, read; the box when it cannot be.
    std::optional<Measurement> ask(const QString &caption);

    QWidget *m_window;
    ErrorBox &m_errors;
    FileAsker m_askFile;
    QAction *m_open;
    QAction *m_openReference;
    QString m_lastPath;
};
