#pragma once

#include "chart/DataContainer.h"
#include "link/Measurement.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QWidget>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class Chart;
class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class QTableWidget;

// The journal's files as a list, newest first: date and time and set-points from each name
// (the folder's listing is all that is read at first), the figures from the file itself once
// its row is shown, and a check box per row.
class JournalListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Checked, Time, SetpointA, SetpointB, FirstFigure };

    // What a journal file's name says: "prechodovka-2026-12-15-061233-A100-B150.csv".
    struct Entry {
        QString path;
        // "2026-12-15-061233", as in the name: sorts as the times do, no parsing needed.
        QString stamp;
        std::optional<int> setpointA;
        std::optional<int> setpointB;
        // 1, or the suffix a clash of names gave it: "-2" came after.
        int sequence = 1;
        bool checked = false;
    };
    static std::optional<Entry> entryOf(const QString &folder, const QString &fileName);

    explicit JournalListModel(QObject *parent = nullptr);

    // Lists `folder` anew; nothing stays checked.
    void read(const QString &folder);
    const Entry &entry(int row) const { return m_entries.at(static_cast<std::size_t>(row)); }
    // The measurement in the row's file; none when it cannot be read.
    const std::optional<Measurement> &measurement(int row) const;
    std::vector<int> checkedRows() const;
    void remove(int row);
    // Times of the figures in ms by this period; none: in samples.
    void setSamplePeriod(std::optional<double> periodMs);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void checkedChanged();

private:
    std::vector<Entry> m_entries;
    std::optional<double> m_periodMs;
    // Read on first use, by path: rows come and go as files are moved to the trash.
    mutable std::unordered_map<QString, std::optional<Measurement>> m_measurements;
};

// "Historie…": the journal's measurements, the checked ones drawn together on a chart of its
// own in colours told apart also by colour-blind eyes, with a legend and their figures side by
// side; a measurement can go back into the main window or to the system's trash.
class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    // Colours for the checked measurements in turn (Okabe and Ito's palette).
    static const std::vector<QColor> &colours();

    explicit HistoryWindow(QString folder, QWidget *parent = nullptr);
    ~HistoryWindow() override;

    // Reads the folder anew.
    void refresh();
    // How long a sample lasts: the figures' times in ms; none, in samples. The settings' at first.
    void setSamplePeriod(std::optional<double> periodMs);

    JournalListModel *list() const { return m_model; }
    QTableView *view() const { return m_view; }
    Chart *chart() const { return m_chart; }
    QTableWidget *figures() const { return m_figures; }
    QLabel *legend() const { return m_legend; }
    QPushButton *openButton() const { return m_open; }
    QPushButton *trashButton() const { return m_trash; }
    // Why the last move to the trash failed; empty after one that worked.
    QLabel *trashError() const { return m_trashError; }

signals:
    // "Otevřít v hlavním okně" on the current row.
    void openRequested(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void showChecked();
    void moveToTrash();
    int currentRow() const;

    QString m_folder;
    JournalListModel *m_model;
    QTableView *m_view;
    Chart *m_chart;
    QLabel *m_legend;
    QTableWidget *m_figures;
    QPushButton *m_open;
    QPushButton *m_trash;
    QLabel *m_trashError;
    QSplitter *m_splitter;
    std::vector<std::unique_ptr<DataContainer>> m_containers;
    bool m_placed = false;
    std::optional<double> m_periodMs;
};
