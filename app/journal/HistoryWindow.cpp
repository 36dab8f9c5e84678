/*
 * Shows the journal's measurement files as a checkable list, and draws the checked ones together
 * on a chart of their own with a legend line and a column of figures each. The list model reads
 * the folder and files and keeps checks and styles; every change to the checked set comes back
 * through checkedChanged to showChecked, which rebuilds the chart, legend and figures table from
 * scratch. Each curve reads from a DataContainer this window owns in m_containers, so curves must
 * be unbound before the containers are cleared or destroyed. Window placement is restored on first
 * show and stored on close; moving a file to the trash removes its row only when the move
 * succeeded.
 */
#include "journal/HistoryWindow.h"

#include "analysis/StepFigures.h"
#include "appcore/MeasurementTexts.h"
#include "appcore/MotorName.h"
#include "appcore/SamplePeriod.h"
#include "appcore/Settings.h"
#include "chart/Chart.h"
#include "display/ChartSettings.h"
#include "display/CurveColours.h"
#include "display/CurveLoader.h"
#include "widgets/WindowPlacement.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

QString setpointsText(const JournalListModel::Entry &entry)
{
    // A name with no set-points gets this text in place of the A and B levels.
    if (!entry.name.setpoints)
        return HistoryWindow::tr("bez spuštění");
    return QStringLiteral("A%1 B%2").arg(entry.name.setpoints->a).arg(entry.name.setpoints->b);
}

// The figures' table's row of a motor's figure: motor A's figures, then motor B's.
int figureRow(Motor motor, int figure)
{
    return static_cast<int>(motorIndex(motor)) * MeasurementTexts::ColumnCount + figure;
}

// The legend's sample of a line: heavy for the wider pen, light for the thinner.
QString legendLine(Qt::PenStyle style, int penWidth)
{
    // curveStyle gives the wider pen a width of 2 and the thinner a width of 1, so anything above
    // 1 counts as heavy.
    const bool heavy = penWidth > 1;
    switch (style) {
    case Qt::DashLine:
        return heavy ? QStringLiteral("╍╍") : QStringLiteral("╌╌");
    case Qt::DotLine:
        return heavy ? QStringLiteral("┉┉") : QStringLiteral("┈┈");
    case Qt::DashDotDotLine:
        return heavy ? QStringLiteral("━┉") : QStringLiteral("─┈");
    default:
        // SolidLine and any style not listed fall here.
        return heavy ? QStringLiteral("━━") : QStringLiteral("──");
    }
}

} // namespace

HistoryWindow::CurveStyle HistoryWindow::curveStyle(int style)
{
    // Motor A and motor B of one measurement in lines of their own, in two pairs; each pair
    // once with the wider pen and once with the thinner: 28 measurements told apart.
    static constexpr std::array<std::pair<Qt::PenStyle, Qt::PenStyle>, 2> Lines{
        {{Qt::SolidLine, Qt::DashLine}, {Qt::DotLine, Qt::DashDotDotLine}}};
    const auto count = static_cast<int>(CurveColours::Sequence.size());
    // Each round of the colour sequence moves to the next of four variants. With c colours, style
    // c+1 gives variant 1: the dotted pair with the wide pen; style 2c gives variant 2: solid and
    // dashed with the thin pen; style 4c starts again at variant 0.
    const int variant = (style / count) % 4;
    const auto &[a, b] = Lines[static_cast<std::size_t>(variant % 2)];
    return {CurveColours::inSequence(static_cast<std::size_t>(style)), a, b, variant < 2 ? 2 : 1};
}

// The widgets must exist before layOut and retranslate, since retranslate calls showChecked, which
// uses the chart, legend and figures table.
HistoryWindow::HistoryWindow(QString folder, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_folder(std::move(folder))
    , m_model(new JournalListModel(this))
    , m_periodMs(SamplePeriodSetting::stored())
{
    // Given to the model first, so the list's figures and the figures table use the same period
    // from the start.
    m_model->setSamplePeriod(m_periodMs);
    createList();
    createChart();
    createFiguresAndButtons();
    layOut();
    connect(m_model, &JournalListModel::checkedChanged, this, &HistoryWindow::showChecked);
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (const int row = currentRow(); row >= 0)
            emit openRequested(m_model->entry(row).path);
    });
    // Unlike the button, this does not look at the selection: the double-clicked row is opened
    // even if it is not the selected one.
    connect(m_view, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { emit openRequested(m_model->entry(index.row()).path); });
    connect(m_trash, &QPushButton::clicked, this, &HistoryWindow::moveToTrash);
    retranslate();
    resize(1000, 600);
}

void HistoryWindow::createList()
{
    m_view = new QTableView;
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->hide();
    // Fixed row heights and column widths: a list of thousands never measures every row.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_view->setWordWrap(false);
}

void HistoryWindow::createChart()
{
    m_chart = new Chart;
    m_chart->setMinimumSize(360, 220);
    DataContainer unused;
    // The axes and texts as on the main chart; the curves are the checked measurements'.
    applyChartSettings(*m_chart, unused, unused);
    m_chart->removeAllCurves();
    m_emptyX = m_chart->xAxis().range();
    m_emptyY = m_chart->yAxis().range();
}

void HistoryWindow::createFiguresAndButtons()
{
    m_legend = new QLabel;
    m_legend->setTextFormat(Qt::RichText);
    m_legend->setWordWrap(true);
    m_figures = new QTableWidget;
    m_figures->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_figures->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_open = new QPushButton;
    m_trash = new QPushButton;
    m_trashError = new QLabel;
    m_trashError->setWordWrap(true);
}

// The list and its buttons on the left, the chart and the figures of the checked on the right.
void HistoryWindow::layOut()
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_open);
    buttons->addWidget(m_trash);
    buttons->addStretch(1);
    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_view, 1);
    leftLayout->addLayout(buttons);
    leftLayout->addWidget(m_trashError);
    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_chart, 3);
    rightLayout->addWidget(m_legend);
    rightLayout->addWidget(m_figures, 2);
    m_splitter = new QSplitter;
    m_splitter->addWidget(left);
    m_splitter->addWidget(right);
    // Only the right side grows when the window is resized; the list keeps the width refresh gives
    // it.
    m_splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_splitter);
}

HistoryWindow::~HistoryWindow()
{
    // The chart's curves point into the containers.
    delete m_chart;
}

void HistoryWindow::retranslate()
{
    setWindowTitle(tr("Historie měření"));
    m_open->setText(tr("Otevřít v hlavním okně"));
    m_trash->setText(tr("Přesunout do koše"));
    m_chart->setAccessibleName(tr("Zaškrtnutá měření"));
    m_view->setAccessibleName(tr("Měření v deníku"));
    m_figures->setAccessibleName(tr("Údaje zaškrtnutých měření"));
    // Makes the view ask the model for its headers again, now in the new language; showChecked
    // then rebuilds the legend and figure headers, which also hold translated text.
    emit m_model->headerDataChanged(Qt::Horizontal, 0, m_model->columnCount() - 1);
    showChecked();
}

void HistoryWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void HistoryWindow::refresh()
{
    m_trashError->clear();
    m_model->read(m_folder);
    const QFontMetrics metrics(m_view->font());
    // Fixed sizes come from the font, so no row or cell is measured. The sample digits stand for
    // the widest date and time or figure a cell may show.
    m_view->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    m_view->setColumnWidth(JournalListModel::Checked, metrics.height() + 12);
    m_view->setColumnWidth(JournalListModel::Time,
                           metrics.horizontalAdvance(QStringLiteral("8888-88-88 88:88:88")) + 12);
    for (int column = JournalListModel::SetpointA; column < m_model->columnCount(); ++column)
        m_view->setColumnWidth(
            column,
            std::max(metrics.horizontalAdvance(QStringLiteral("888,8 vz.")),
                     metrics.horizontalAdvance(m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()))
                + 12);
    // The list as wide as its columns, up to two fifths of the window; the chart and the
    // figures take the rest.
    int listWidth = 2 * m_view->frameWidth() + m_view->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < m_model->columnCount(); ++column)
        listWidth += m_view->columnWidth(column);
    // For example, with a 1000-pixel window and columns adding up to 520 pixels, the list gets 400
    // and the right side 600. max keeps the right side at least 1 pixel wide.
    listWidth = std::min(listWidth, width() * 2 / 5);
    m_splitter->setSizes({listWidth, std::max(1, width() - listWidth)});
    // read resets the model, which drops the selection, so the first row is selected again.
    if (m_model->rowCount() > 0)
        m_view->selectRow(0);
}

void HistoryWindow::fileWritten(const QString &path)
{
    // The path is taken before the model changes, because an inserted row shifts the row numbers.
    const int selected = currentRow();
    const QString selectedPath = selected >= 0 ? m_model->entry(selected).path : QString();
    m_model->fileWritten(path);
    // The selection stays on its file; a new row before it moves it down.
    if (selected < 0 && m_model->rowCount() > 0)
        m_view->selectRow(0);
    for (int row = 0; selected >= 0 && row < m_model->rowCount(); ++row)
        if (m_model->entry(row).path == selectedPath)
            m_view->selectRow(row);
}

void HistoryWindow::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        // Only the first show places the window; later shows keep wherever the user has moved it.
        m_placed = true;
        // Where it was last time, else beside the main window.
        if (!restorePlacement(*this, Settings().historyGeometry()) && parentWidget())
            placeBeside(*this, *parentWidget()->window());
    }
    QWidget::showEvent(event);
}

void HistoryWindow::closeEvent(QCloseEvent *event)
{
    // The inside, as the main window's (see TForm1::closeEvent).
    Settings().setHistoryGeometry(geometry());
    QWidget::closeEvent(event);
}

int HistoryWindow::currentRow() const
{
    const QModelIndexList selected = m_view->selectionModel()->selectedRows();
    // Single selection, so there is at most one row: -1 when none is selected.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void HistoryWindow::showChecked()
{
    // Unbind before the containers go.
    m_chart->removeAllCurves();
    m_containers.clear();
    // The rows come in list order, so figure column i belongs to the i-th checked row from the
    // top, not to the order in which rows were checked.
    const std::vector<int> rows = m_model->checkedRows();
    QStringList legend;
    startFigures(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        legend << showMeasurement(static_cast<int>(i), rows[i]);
    m_legend->setText(legend.join(QStringLiteral("<br>")));
    m_legend->setVisible(!legend.isEmpty());
    // With nothing to draw, the axes the window started with rather than the last curves'.
    const bool empty = m_containers.empty();
    // Auto-scaling is off when empty, so the fixed ranges below are not replaced.
    m_chart->xAxis().setAutoScale(!empty);
    m_chart->yAxis().setAutoScale(!empty);
    if (empty) {
        m_chart->xAxis().setRange(m_emptyX.min, m_emptyX.max);
        m_chart->yAxis().setRange(m_emptyY.min, m_emptyY.max);
    }
    m_chart->update();
}

// The figures' table emptied to a column per checked measurement, its rows headed by figure and
// motor.
void HistoryWindow::startFigures(int columns)
{
    // clear() also drops the header items, so the old measurements' column headers do not remain.
    m_figures->clear();
    m_figures->setColumnCount(columns);
    // One row for each figure of each motor; figureRow maps into exactly this range.
    m_figures->setRowCount(static_cast<int>(BothMotors.size()) * MeasurementTexts::ColumnCount);
    for (Motor motor : BothMotors)
        for (int column = 0; column < MeasurementTexts::ColumnCount; ++column)
            m_figures->setVerticalHeaderItem(
                figureRow(motor, column),
                new QTableWidgetItem(QStringLiteral("%1 %2").arg(
                    MeasurementTexts::header(static_cast<MeasurementTexts::Column>(column)), motorName(motor))));
}

// The measurement of the list's row as the figures' column and two curves; its legend line.
QString HistoryWindow::showMeasurement(int column, int row)
{
    const JournalListModel::Entry &entry = m_model->entry(row);
    const CurveStyle style = curveStyle(entry.style);
    // The model reads the file on first use and caches it, so drawing it again does not read it
    // again.
    const MeasurementFile::Read &file = m_model->file(row);
    //: in the history's legend: a sweep's file is drawn as its last step, %1 of %1
    const QString which = file.sweep.empty() ? setpointsText(entry) : tr("krok %1 z %1").arg(file.sweep.size());
    const QString name = JournalListModel::timeText(entry) + QLatin1Char(' ') + which;
    auto *header = new QTableWidgetItem(name);
    header->setForeground(style.colour);
    m_figures->setHorizontalHeaderItem(column, header);
    // An unreadable file gets its reason in the first cell and no curves. If every checked file is
    // unreadable, showChecked finds no containers and restores the empty axes, while the legend
    // still lists them.
    if (!file.measurement) {
        auto *item = new QTableWidgetItem(file.reason);
        item->setToolTip(file.error);
        m_figures->setItem(0, column, item);
    } else {
        const MeasurementFigures figures = measurementFigures(*file.measurement);
        const Measurement::Curves drawn = file.measurement->drawn();
        const std::array<const StepFigures *, BothMotors.size()> motorFigures{&figures.a, &figures.b};
        const std::array<std::span<const std::int32_t>, BothMotors.size()> motorCurves{drawn.a, drawn.b};
        for (Motor motor : BothMotors) {
            const QStringList texts = MeasurementTexts::row(*motorFigures[motorIndex(motor)], m_periodMs);
            for (int figure = 0; figure < MeasurementTexts::ColumnCount; ++figure) {
                auto *item = new QTableWidgetItem(texts.value(figure));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_figures->setItem(figureRow(motor, figure), column, item);
            }
            addCurve(motorCurves[motorIndex(motor)], style, motor, QStringLiteral("%1 %2").arg(name, motorName(motor)));
        }
    }
    // The legend label is rich text, so the name is escaped; the colour span holds the line
    // samples for motors A and B.
    return QStringLiteral("<span style=\"color:%1\">%2 A %3 B</span> %4")
        .arg(style.colour.name(), legendLine(style.motorA, style.penWidth), legendLine(style.motorB, style.penWidth),
             name.toHtmlEscaped());
}

void HistoryWindow::addCurve(std::span<const std::int32_t> samples, const CurveStyle &style, Motor motor,
                             const QString &name)
{
    // Each container sits behind a unique_ptr, so its address does not change when m_containers
    // grows, and the curve's pointer stays valid.
    auto container = std::make_unique<DataContainer>();
    ChartCurve &curve = m_chart->addCurve();
    curve.setContainer(container.get());
    // The container is bound before loading, so the samples go into the container this curve
    // draws.
    loadSamples(curve, *container, samples);
    curve.setColor(style.colour);
    curve.setPenWidth(style.penWidth);
    curve.setPenStyle(motor == Motor::A ? style.motorA : style.motorB);
    curve.setName(name);
    m_containers.push_back(std::move(container));
}

void HistoryWindow::setSamplePeriod(std::optional<double> periodMs)
{
    m_periodMs = periodMs;
    m_model->setSamplePeriod(periodMs);
    // Only the checked measurements' figures table is rebuilt here; the model updates its own list
    // columns.
    showChecked();
}

void HistoryWindow::moveToTrash()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QString path = m_model->entry(row).path;
    QFile file(path);
    // On failure nothing is removed: the row stays and the error names the path in the system's
    // form.
    if (!file.moveToTrash()) {
        m_trashError->setText(
            tr("Soubor %1 nelze přesunout do koše: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    m_trashError->clear();
    // remove emits checkedChanged, which redraws if the row was checked.
    m_model->remove(row);
    if (m_model->rowCount() > 0)
        m_view->selectRow(std::min(row, m_model->rowCount() - 1));
}
