#include "journal/MeasurementJournal.h"

#include "appcore/MeasurementFileName.h"
#include "appcore/WholeFile.h"
#include "link/SampleTable.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace {

// Whether `later` is `earlier` drawn again, with the same or more pairs.
bool continues(const Measurement &earlier, const Measurement &later)
{
    const Measurement::Curves before = earlier.pairs();
    const Measurement::Curves after = later.pairs();
    return earlier.trigger() == later.trigger() && earlier.source() == later.source() && before.size() > 0
        && before.size() <= after.size() && std::equal(before.a.begin(), before.a.end(), after.a.begin())
        && std::equal(before.b.begin(), before.b.end(), after.b.begin());
}

} // namespace

QString MeasurementJournal::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/measurements");
}

MeasurementJournal::MeasurementJournal(QString folder, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{
}

MeasurementJournal::~MeasurementJournal()
{
    if (!m_thread.joinable())
        return;
    waitIdle();
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

QString MeasurementJournal::fileName(const Measurement &measurement, const QDateTime &drawnAt)
{
    return MeasurementFileName::of(measurement, drawnAt).toString(MeasurementFileName::Precision::Seconds);
}

void MeasurementJournal::measurementDrawn(const Measurement &measurement)
{
    if (m_entry != 0 && continues(m_drawn, measurement)) {
        if (measurement.pairs().size() == m_drawn.pairs().size())
            return;
    } else {
        ++m_entry;
        m_drawnAt = QDateTime::currentDateTime();
    }
    m_drawn = measurement;
    // The writer starts with the first measurement, not with the window.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    {
        const std::lock_guard lock(m_mutex);
        // Only the newest pairs of an entry are worth writing.
        if (!m_queue.empty() && m_queue.back().entry == m_entry)
            m_queue.back().measurement = measurement;
        else
            m_queue.push_back({m_entry, measurement, m_drawnAt});
    }
    m_wake.notify_one();
}

void MeasurementJournal::measurementEnded()
{
    waitIdle();
    // Whatever is drawn next is another measurement, even if its pairs begin alike.
    m_entry += 1;
    m_drawn = Measurement();
}

void MeasurementJournal::waitIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void MeasurementJournal::run()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        const Job job = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        write(job);
        lock.lock();
        m_busy = false;
        if (m_queue.empty())
            m_idle.notify_all();
    }
}

void MeasurementJournal::write(const Job &job)
{
    const QDir folder(m_folder);
    const auto fail = [this, entry = job.entry](const QString &reason) {
        QMetaObject::invokeMethod(
            this,
            [this, entry, reason] {
                // Late pairs of a measurement already reported lost say nothing new.
                if (std::exchange(m_failedEntry, entry) != entry)
                    emit failed(m_folder, reason);
            },
            Qt::QueuedConnection);
    };
    if (!folder.mkpath(QStringLiteral("."))) {
        fail(tr("složku nelze vytvořit"));
        return;
    }
    QString path = m_writtenPath;
    if (job.entry != m_writtenEntry) {
        MeasurementFileName name = MeasurementFileName::of(job.measurement, job.drawnAt);
        path = folder.filePath(name.toString(MeasurementFileName::Precision::Seconds));
        while (QFileInfo::exists(path)) {
            ++name.sequence;
            path = folder.filePath(name.toString(MeasurementFileName::Precision::Seconds));
        }
    }
    const std::string table = sampleTable(job.measurement, ',');
    // Whole or not at all, synchronised to the disk before it takes the name.
    if (const auto reason = WholeFile::write(path, QByteArrayView(table.data(), qsizetype(table.size())))) {
        fail(*reason);
        return;
    }
    m_writtenEntry = job.entry;
    m_writtenPath = path;
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            m_failedEntry = 0;
            emit written(path);
        },
        Qt::QueuedConnection);
}
