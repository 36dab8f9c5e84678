#pragma once

#include "chart/ChartAxis.h"
#include "chart/DataContainer.h"
#include "journal/JournalListModel.h"
#include "link/Motor.h"

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class Chart;
class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class QTableWidget;

// "Historie…": the journal's measurements, the checked ones drawn together on a chart of its
// own in colours told apart also by colour-blind eyes, with a legend and their figures side by
// side; a measurement can go back into the main window or to the system's trash. Files the
// journal writes while it is open join the list.
class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    // How a checked measurement is drawn: each colour once, then each again with other lines.
    struct CurveStyle {
        QColor colour;
        Qt::PenStyle motorA;
        Qt::PenStyle motorB;
        int penWidth;

        bool operator==(const CurveStyle &) const = default;
    };
    static CurveStyle curveStyle(int style);

    explicit HistoryWindow(QString folder, QWidget *parent = nullptr);
    ~HistoryWindow() override;

    // Reads the folder anew; what is checked stays checked.
    void refresh();
    // The journal has written `path`.
    void fileWritten(const QString &path);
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
    void createList();
    void createChart();
    void createFiguresAndButtons();
    void layOut();
    void retranslate();
    void showChecked();
    void startFigures(int columns);
    QString showMeasurement(int column, int row);
    void addCurve(std::span<const std::int32_t> samples, const CurveStyle &style, Motor motor, const QString &name);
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
    // The axes as they are with nothing checked.
    ValueRange m_emptyX;
    ValueRange m_emptyY;
    bool m_placed = false;
    std::optional<double> m_periodMs;
};
