#pragma once

#include "appcore/MeasurementFile.h"
#include "appcore/MeasurementFileName.h"
#include "link/Measurement.h"

#include <QAbstractTableModel>

#include <optional>
#include <unordered_map>
#include <vector>

// The journal's files as a list, newest first and undated names last: date and time and
// set-points from each name (the folder's listing is all that is read at first), the figures
// from the file itself once its row is shown, or why it cannot be read; and a check box per row.
// A checked row keeps its style (the colour and lines it is drawn in) until it is unchecked.
// A sweep's file is one row, as it is one file to open or move to the trash: the levels it spans
// as its set-points, how many steps it holds instead of one step's figures, and it is drawn as its
// last step.
class JournalListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Checked, Time, SetpointA, SetpointB, FirstFigure };

    struct Entry {
        QString path;
        MeasurementFileName name;
        bool checked = false;
        // While checked, the lowest style no other checked row had; -1 unchecked.
        int style = -1;
    };
    // A journal file's entry; none for a name that is not one.
    static std::optional<Entry> entryOf(const QString &folder, const QString &fileName);

    explicit JournalListModel(QObject *parent = nullptr);

    // Lists `folder` anew; files still there keep their checks and styles, and are read again.
    void read(const QString &folder);
    // The journal has written `path`: a new file gets its row in order, a rewritten one is read
    // again; checks stay.
    void fileWritten(const QString &path);
    const Entry &entry(int row) const { return m_entries.at(static_cast<std::size_t>(row)); }
    // The row's file read: its measurement, or why there is none.
    const MeasurementFile::Read &file(int row) const;
    const std::optional<Measurement> &measurement(int row) const { return file(row).measurement; }
    std::vector<int> checkedRows() const;
    void remove(int row);
    // Times of the figures in ms by this period; none: in samples.
    void setSamplePeriod(std::optional<double> periodMs);
    // "2026-12-15 06:12:33", or that the name gives no date.
    static QString timeText(const Entry &entry);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void checkedChanged();

private:
    QString m_folder;
    std::vector<Entry> m_entries;
    std::optional<double> m_periodMs;
    // Read on first use, by path: rows come and go as files are moved to the trash.
    mutable std::unordered_map<QString, MeasurementFile::Read> m_files;
};
