#pragma once

#include "link/Measurement.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Every measurement the window draws, kept as a CSV file in the export's format in the user's
// data folder, named like the export (date, time with seconds, set-points; "-2", "-3" … on a
// clash). The file is written when the chart loads and again as late pairs come, on a thread
// of its own (started with the first measurement) so that the chart's paint never waits for the
// disk; each write replaces the file
// whole (a temporary file, flushed to disk, renamed). A write that fails is reported for each
// measurement it loses, and the measurement goes on.
class MeasurementJournal : public QObject {
    Q_OBJECT
public:
    // <the user's local data folder>/measurements: ~/.local/share/prechodovka/measurements,
    // on Windows %LOCALAPPDATA%\prechodovka\measurements.
    static QString defaultFolder();

    explicit MeasurementJournal(QString folder = defaultFolder(), QObject *parent = nullptr);
    // Waits for what is queued: a measurement drawn is on disk when the window goes.
    ~MeasurementJournal() override;

    QString folder() const { return m_folder; }

    // The chart has just loaded `measurement`. The same measurement drawn again with more
    // pairs rewrites its file; anything else starts a new one.
    void measurementDrawn(const Measurement &measurement);
    // The measurement drawn last is over (a new one starts, the port closes): waits until its
    // file holds every pair it was drawn with.
    void measurementEnded();

    // The file name a measurement gets (before any suffix against a clash); `drawnAt` names
    // records without a trigger.
    static QString fileName(const Measurement &measurement, const QDateTime &drawnAt);

signals:
    // On the journal's thread's behalf, in the thread that made the journal.
    void written(const QString &path);
    // For each measurement whose file cannot be written, until a write works again.
    void failed(const QString &folder, const QString &reason);

private:
    struct Job {
        int entry;
        Measurement measurement;
        QDateTime drawnAt;
    };

    void run();
    void write(const Job &job);
    // Waits until nothing is queued or being written.
    void waitIdle();

    QString m_folder;
    // The entry drawn last, as the window's thread knows it.
    int m_entry = 0;
    Measurement m_drawn;
    QDateTime m_drawnAt;
    // The entry reported lost last; 0 once a write has worked.
    int m_failedEntry = 0;

    // A plain condition variable and a flag under the mutex: mingw-w64's libstdc++ can lose the
    // wake-up of a wait on a stop token, and the window then hangs as it closes.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    // The writer's own: the entry written last and its file.
    int m_writtenEntry = 0;
    QString m_writtenPath;
    std::thread m_thread;
};
