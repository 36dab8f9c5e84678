#pragma once

#include "link/Measurement.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class Chart;
class ErrorBox;
class HistoryWindow;
class QAction;
class QWidget;

// "Otevřít měření…" (Ctrl+O) and "Otevřít jako referenci…": a CSV file back into the window;
// "Historie…" (Ctrl+H), the journal's window, whose measurements open the same way.
// A file that is not a measurement's table gives one box naming the file, the line and what is
// wrong, and nothing else happens.
class MeasurementOpening : public QObject {
    Q_OBJECT
public:
    // Asks for the file to open, starting in `folder`; empty cancels.
    using FileAsker = std::function<QString(const QString &caption, const QString &folder)>;

    MeasurementOpening(QWidget *window, Chart *chart, ErrorBox &errors, QString journalFolder);

    void setFileAsker(FileAsker asker);
    void retranslate();

    QAction *openAction() const { return m_open; }
    QAction *openReferenceAction() const { return m_openReference; }
    QAction *historyAction() const { return m_history; }
    // Made when first asked for, its list read each time it is shown.
    HistoryWindow *history();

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
    QAction *m_history;
    QString m_journalFolder;
    HistoryWindow *m_historyWindow = nullptr;
    QString m_lastPath;
};
