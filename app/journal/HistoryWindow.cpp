#include "journal/HistoryWindow.h"

#include "chart/Chart.h"
#include "display/ChartSettings.h"
#include "appcore/MeasurementFile.h"
#include "appcore/MeasurementTexts.h"
#include "appcore/Settings.h"
#include "analysis/StepFigures.h"
#include "widgets/WindowPlacement.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Rise, overshoot and settling of each motor, after the set-points.
constexpr int FiguresPerMotor = 3;
constexpr std::array<MeasurementTexts::Column, FiguresPerMotor> ListedFigures{
    MeasurementTexts::Rise, MeasurementTexts::Overshoot, MeasurementTexts::Settling};

// "2026-12-15 06:12:33" of the name's "2026-12-15-061233".
QString timeText(const QString &stamp)
{
    return stamp.left(10) + QLatin1Char(' ') + stamp.mid(11, 2) + QLatin1Char(':') + stamp.mid(13, 2) + QLatin1Char(':')
         + stamp.mid(15, 2);
}

QString setpointsText(const JournalListModel::Entry &entry)
{
    if (!entry.setpointA)
        return HistoryWindow::tr("bez spuštění");
    return QStringLiteral("A%1 B%2").arg(*entry.setpointA).arg(*entry.setpointB);
}

} // namespace

std::optional<JournalListModel::Entry> JournalListModel::entryOf(const QString &folder, const QString &fileName)
{
    static const QRegularExpression name(
        QStringLiteral(R"(^prechodovka-(\d{4}-\d{2}-\d{2}-\d{6})(?:-A(\d{1,3})-B(\d{1,3}))?(?:-(\d{1,9}))?\.csv$)"));
    const QRegularExpressionMatch match = name.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    Entry entry;
    entry.path = folder + QLatin1Char('/') + fileName;
    entry.stamp = match.captured(1);
    if (match.hasCaptured(2)) {
        entry.setpointA = match.captured(2).toInt();
        entry.setpointB = match.captured(3).toInt();
    }
    if (match.hasCaptured(4))
        entry.sequence = match.captured(4).toInt();
    return entry;
}

JournalListModel::JournalListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void JournalListModel::read(const QString &folder)
{
    beginResetModel();
    m_entries.clear();
    m_measurements.clear();
    // Names only: a folder of thousands lists in milliseconds.
    const QStringList names = QDir(folder).entryList({QStringLiteral("prechodovka-*.csv")}, QDir::Files,
                                                     QDir::Unsorted);
    m_entries.reserve(static_cast<std::size_t>(names.size()));
    for (const QString &fileName : names)
        if (std::optional<Entry> entry = entryOf(folder, fileName))
            m_entries.push_back(std::move(*entry));
    // Newest first; of two in the same second, the later one (its suffix the higher) first.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry &left, const Entry &right) {
        if (left.stamp != right.stamp)
            return left.stamp > right.stamp;
        return left.sequence > right.sequence;
    });
    endResetModel();
    emit checkedChanged();
}

const std::optional<Measurement> &JournalListModel::measurement(int row) const
{
    const QString &path = entry(row).path;
    auto found = m_measurements.find(path);
    if (found == m_measurements.end())
        found = m_measurements.emplace(path, MeasurementFile::read(path).measurement).first;
    return found->second;
}

std::vector<int> JournalListModel::checkedRows() const
{
    std::vector<int> rows;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].checked)
            rows.push_back(static_cast<int>(i));
    return rows;
}

void JournalListModel::remove(int row)
{
    beginRemoveRows({}, row, row);
    m_measurements.erase(entry(row).path);
    m_entries.erase(m_entries.begin() + row);
    endRemoveRows();
    emit checkedChanged();
}

int JournalListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

int JournalListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FirstFigure + 2 * FiguresPerMotor;
}

QVariant JournalListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Entry &shown = entry(index.row());
    const int column = index.column();
    if (column == Checked)
        return role == Qt::CheckStateRole ? QVariant(shown.checked ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case Time:
        return timeText(shown.stamp);
    case SetpointA:
        return shown.setpointA ? QVariant(*shown.setpointA) : QVariant(QStringLiteral("–"));
    case SetpointB:
        return shown.setpointB ? QVariant(*shown.setpointB) : QVariant(QStringLiteral("–"));
    default:
        break;
    }
    // The figures: the file is read when its row is first shown.
    const std::optional<Measurement> &read = measurement(index.row());
    if (!read)
        return HistoryWindow::tr("nečitelný");
    const MeasurementFigures figures = measurementFigures(*read);
    const int figure = column - FirstFigure;
    const QStringList row = MeasurementTexts::row(figure < FiguresPerMotor ? figures.a : figures.b, m_periodMs);
    return row.value(ListedFigures[static_cast<std::size_t>(figure % FiguresPerMotor)]);
}

void JournalListModel::setSamplePeriod(std::optional<double> periodMs)
{
    m_periodMs = periodMs;
    if (rowCount() > 0)
        emit dataChanged(index(0, FirstFigure), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

bool JournalListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != Checked || role != Qt::CheckStateRole)
        return false;
    m_entries.at(static_cast<std::size_t>(index.row())).checked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {role});
    emit checkedChanged();
    return true;
}

Qt::ItemFlags JournalListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == Checked)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant JournalListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Checked:
        return QString();
    case Time:
        return HistoryWindow::tr("Datum a čas");
    case SetpointA:
        return HistoryWindow::tr("Žád. A");
    case SetpointB:
        return HistoryWindow::tr("Žád. B");
    default:
        break;
    }
    const int figure = section - FirstFigure;
    return QStringLiteral("%1 %2").arg(
        MeasurementTexts::header(ListedFigures[static_cast<std::size_t>(figure % FiguresPerMotor)]),
        figure < FiguresPerMotor ? QStringLiteral("A") : QStringLiteral("B"));
}

const std::vector<QColor> &HistoryWindow::colours()
{
    // Okabe and Ito's colours for colour-blind readers, the yellow left out (too faint on white).
    static const std::vector<QColor> palette{
        QColor(0x00, 0x72, 0xb2), QColor(0xe6, 0x9f, 0x00), QColor(0x00, 0x9e, 0x73), QColor(0xcc, 0x79, 0xa7),
        QColor(0xd5, 0x5e, 0x00), QColor(0x56, 0xb4, 0xe9), QColor(0x00, 0x00, 0x00)};
    return palette;
}

HistoryWindow::HistoryWindow(QString folder, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_folder(std::move(folder))
    , m_model(new JournalListModel(this))
    , m_periodMs(Settings().samplePeriod())
{
    m_model->setSamplePeriod(m_periodMs);
    m_view = new QTableView;
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->hide();
    // Fixed row heights and column widths: a list of thousands never measures every row.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_view->setWordWrap(false);

    m_chart = new Chart;
    m_chart->setMinimumSize(360, 220);
    DataContainer unused;
    // The axes and texts as on the main chart; the curves are the checked measurements'.
    applyChartSettings(*m_chart, unused, unused);
    m_chart->removeAllCurves();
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
    m_splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_splitter);

    connect(m_model, &JournalListModel::checkedChanged, this, &HistoryWindow::showChecked);
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (const int row = currentRow(); row >= 0)
            emit openRequested(m_model->entry(row).path);
    });
    connect(m_view, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { emit openRequested(m_model->entry(index.row()).path); });
    connect(m_trash, &QPushButton::clicked, this, &HistoryWindow::moveToTrash);
    retranslate();
    resize(1000, 600);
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
    listWidth = std::min(listWidth, width() * 2 / 5);
    m_splitter->setSizes({listWidth, std::max(1, width() - listWidth)});
    if (m_model->rowCount() > 0)
        m_view->selectRow(0);
}

void HistoryWindow::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        restorePlacement(*this, Settings().historyGeometry());
    }
    QWidget::showEvent(event);
}

void HistoryWindow::closeEvent(QCloseEvent *event)
{
    Settings().setHistoryGeometry(QRect(frameGeometry().topLeft(), size()));
    QWidget::closeEvent(event);
}

int HistoryWindow::currentRow() const
{
    const QModelIndexList selected = m_view->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void HistoryWindow::showChecked()
{
    // Unbind before the containers go.
    m_chart->removeAllCurves();
    m_containers.clear();
    const std::vector<int> rows = m_model->checkedRows();
    QStringList legend;
    m_figures->clear();
    m_figures->setColumnCount(static_cast<int>(rows.size()));
    m_figures->setRowCount(2 * MeasurementTexts::ColumnCount);
    for (int motor = 0; motor < 2; ++motor)
        for (int column = 0; column < MeasurementTexts::ColumnCount; ++column)
            m_figures->setVerticalHeaderItem(
                motor * MeasurementTexts::ColumnCount + column,
                new QTableWidgetItem(
                    QStringLiteral("%1 %2").arg(MeasurementTexts::header(static_cast<MeasurementTexts::Column>(column)),
                                                motor == 0 ? QStringLiteral("A") : QStringLiteral("B"))));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const JournalListModel::Entry &entry = m_model->entry(rows[i]);
        const QColor colour = colours()[i % colours().size()];
        const QString name = timeText(entry.stamp) + QLatin1Char(' ') + setpointsText(entry);
        // Legend: a solid line for motor A, a dashed one for motor B.
        legend
            << QStringLiteral("<span style=\"color:%1\">━━ A ╍╍ B</span> %2").arg(colour.name(), name.toHtmlEscaped());
        auto *header = new QTableWidgetItem(name);
        header->setForeground(colour);
        m_figures->setHorizontalHeaderItem(static_cast<int>(i), header);
        const std::optional<Measurement> &measurement = m_model->measurement(rows[i]);
        if (!measurement)
            continue;
        const MeasurementFigures figures = measurementFigures(*measurement);
        const Measurement::Curves drawn = measurement->drawn();
        for (int motor = 0; motor < 2; ++motor) {
            const QStringList row = MeasurementTexts::row(motor == 0 ? figures.a : figures.b, m_periodMs);
            for (int column = 0; column < MeasurementTexts::ColumnCount; ++column) {
                auto *item = new QTableWidgetItem(row.value(column));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_figures->setItem(motor * MeasurementTexts::ColumnCount + column, static_cast<int>(i), item);
            }
            auto container = std::make_unique<DataContainer>();
            const std::span<const std::int32_t> samples = motor == 0 ? drawn.a : drawn.b;
            for (std::size_t k = 0; k < samples.size(); ++k)
                container->append(DataRow{static_cast<double>(k), static_cast<double>(samples[k])});
            ChartCurve &curve = m_chart->addCurve();
            curve.setContainer(container.get());
            curve.setColor(colour);
            curve.setPenWidth(2);
            curve.setPenStyle(motor == 0 ? Qt::SolidLine : Qt::DashLine);
            curve.setName(QStringLiteral("%1 %2").arg(name, motor == 0 ? QStringLiteral("A") : QStringLiteral("B")));
            curve.setFirstLine(0);
            curve.setLastLine(static_cast<int>(samples.size()) - 1);
            curve.setXColumn(1);
            curve.setYColumn(2);
            m_containers.push_back(std::move(container));
        }
    }
    m_legend->setText(legend.join(QStringLiteral("<br>")));
    m_legend->setVisible(!legend.isEmpty());
    m_chart->xAxis().setAutoScale(true);
    m_chart->yAxis().setAutoScale(true);
    m_chart->update();
}

void HistoryWindow::setSamplePeriod(std::optional<double> periodMs)
{
    m_periodMs = periodMs;
    m_model->setSamplePeriod(periodMs);
    showChecked();
}

void HistoryWindow::moveToTrash()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QString path = m_model->entry(row).path;
    QFile file(path);
    if (!file.moveToTrash()) {
        m_trashError->setText(
            tr("Soubor %1 nelze přesunout do koše: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    m_trashError->clear();
    m_model->remove(row);
    if (m_model->rowCount() > 0)
        m_view->selectRow(std::min(row, m_model->rowCount() - 1));
}
