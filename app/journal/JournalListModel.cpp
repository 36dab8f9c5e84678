#include "journal/JournalListModel.h"

#include "analysis/StepFigures.h"
#include "appcore/MeasurementTexts.h"
#include "appcore/MotorName.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

// Rise, overshoot and settling of each motor, after the set-points.
constexpr int FiguresPerMotor = 3;
constexpr std::array<MeasurementTexts::Column, FiguresPerMotor> ListedFigures{
    MeasurementTexts::Rise, MeasurementTexts::Overshoot, MeasurementTexts::Settling};

// The motor and the figure of a column after the set-points: motor A's figures, then motor B's.
Motor figureMotor(int figure)
{
    return BothMotors[static_cast<std::size_t>(figure / FiguresPerMotor)];
}

MeasurementTexts::Column listedFigure(int figure)
{
    return ListedFigures[static_cast<std::size_t>(figure % FiguresPerMotor)];
}

// Newest first; of two in the same second, the later one (its suffix the higher) first; names
// that give no date last, by name.
bool listedBefore(const JournalListModel::Entry &left, const JournalListModel::Entry &right)
{
    const MeasurementFileName &l = left.name;
    const MeasurementFileName &r = right.name;
    if (l.dated() != r.dated())
        return l.dated();
    if (!l.dated())
        return left.path < right.path;
    if (l.date != r.date)
        return l.date > r.date;
    if (l.time != r.time)
        return l.time > r.time;
    if (l.sequence != r.sequence)
        return l.sequence > r.sequence;
    return left.path > right.path;
}

// The lowest and highest level a sweep sets `motor` to: "40–120", "–" when no step says.
QString levelSpan(const std::vector<Measurement> &steps, Motor motor)
{
    std::optional<int> low;
    std::optional<int> high;
    for (const Measurement &step : steps) {
        if (!step.trigger())
            continue;
        const int level = motor == Motor::A ? step.trigger()->setpoints.a : step.trigger()->setpoints.b;
        low = std::min(low.value_or(level), level);
        high = std::max(high.value_or(level), level);
    }
    if (!low)
        return QStringLiteral("–");
    return *low == *high ? QString::number(*low) : QStringLiteral("%1–%2").arg(*low).arg(*high);
}

} // namespace

std::optional<JournalListModel::Entry> JournalListModel::entryOf(const QString &folder, const QString &fileName)
{
    std::optional<MeasurementFileName> name = MeasurementFileName::parse(fileName);
    if (!name)
        return std::nullopt;
    return Entry{folder + QLatin1Char('/') + fileName, *name};
}

JournalListModel::JournalListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

QString JournalListModel::timeText(const Entry &entry)
{
    if (!entry.name.dated())
        //: in the history's list, for a file whose name gives no real date
        return tr("bez data");
    return entry.name.date.toString(QStringLiteral("yyyy-MM-dd "))
         + entry.name.time.toString(QStringLiteral("HH:mm:ss"));
}

void JournalListModel::read(const QString &folder)
{
    std::unordered_map<QString, int> styles;
    for (const Entry &entry : m_entries)
        if (entry.checked)
            styles.emplace(entry.path, entry.style);
    beginResetModel();
    m_folder = folder;
    m_entries.clear();
    m_files.clear();
    // Names only: a folder of thousands lists in milliseconds.
    const QStringList names = QDir(folder).entryList({QStringLiteral("prechodovka-*.csv")}, QDir::Files,
                                                     QDir::Unsorted);
    m_entries.reserve(static_cast<std::size_t>(names.size()));
    for (const QString &fileName : names) {
        if (std::optional<Entry> entry = entryOf(folder, fileName)) {
            if (const auto kept = styles.find(entry->path); kept != styles.end()) {
                entry->checked = true;
                entry->style = kept->second;
            }
            m_entries.push_back(std::move(*entry));
        }
    }
    std::sort(m_entries.begin(), m_entries.end(), listedBefore);
    endResetModel();
    emit checkedChanged();
}

void JournalListModel::fileWritten(const QString &path)
{
    const QFileInfo written(path);
    if (m_folder.isEmpty() || written.absoluteDir() != QDir(m_folder))
        return;
    const QString listed = m_folder + QLatin1Char('/') + written.fileName();
    m_files.erase(listed);
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&listed](const Entry &entry) { return entry.path == listed; });
    if (found != m_entries.end()) {
        // Rewritten with its late pairs.
        const int row = static_cast<int>(found - m_entries.begin());
        emit dataChanged(index(row, FirstFigure), index(row, columnCount() - 1));
        if (found->checked)
            emit checkedChanged();
        return;
    }
    std::optional<Entry> entry = entryOf(m_folder, written.fileName());
    if (!entry)
        return;
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), *entry, listedBefore);
    const int row = static_cast<int>(at - m_entries.begin());
    beginInsertRows({}, row, row);
    m_entries.insert(at, std::move(*entry));
    endInsertRows();
}

const MeasurementFile::Read &JournalListModel::file(int row) const
{
    const QString &path = entry(row).path;
    auto found = m_files.find(path);
    if (found == m_files.end())
        found = m_files.emplace(path, MeasurementFile::read(path)).first;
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
    m_files.erase(entry(row).path);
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
    return parent.isValid() ? 0 : FirstFigure + static_cast<int>(BothMotors.size()) * FiguresPerMotor;
}

QVariant JournalListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Entry &shown = entry(index.row());
    const int column = index.column();
    if (column == Checked)
        return role == Qt::CheckStateRole ? QVariant(shown.checked ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role == Qt::ToolTipRole && column >= SetpointA) {
        const MeasurementFile::Read &read = file(index.row());
        if (!read.sweep.empty())
            //: in the history's list: the row of a sweep's file, %1 how many steps it holds
            return tr("Pracovní rozsah, %1 měření za sebou: otevře se celý v okně Pracovní rozsah, "
                      "v grafu se kreslí jeho poslední krok.")
                .arg(read.sweep.size());
        return read.error.isEmpty() || column < FirstFigure ? QVariant() : QVariant(read.error);
    }
    if (role != Qt::DisplayRole)
        return {};
    const std::optional<Setpoints> &setpoints = shown.name.setpoints;
    if (column == SetpointA || column == SetpointB) {
        // A sweep's row is read with its figures, in the same paint: its set-points are the levels
        // it spans, which no name gives.
        if (const MeasurementFile::Read &read = file(index.row()); !read.sweep.empty())
            return levelSpan(read.sweep, column == SetpointA ? Motor::A : Motor::B);
    }
    switch (column) {
    case Time:
        return timeText(shown);
    case SetpointA:
        return setpoints ? QVariant(static_cast<int>(setpoints->a)) : QVariant(QStringLiteral("–"));
    case SetpointB:
        return setpoints ? QVariant(static_cast<int>(setpoints->b)) : QVariant(QStringLiteral("–"));
    default:
        break;
    }
    // The figures: the file is read when its row is first shown.
    const MeasurementFile::Read &read = file(index.row());
    if (!read.measurement)
        //: in the history's list: the file cannot be read, and why (the line and what is wrong)
        return column == FirstFigure ? tr("nečitelný: %1").arg(read.reason) : QString();
    // A sweep is one file and one row: its figures are the range window's, not one step's.
    if (!read.sweep.empty())
        //: in the history's list: a sweep's file, %1 how many steps it holds
        return column == FirstFigure ? tr("kroků: %1").arg(read.sweep.size()) : QString();
    const MeasurementFigures figures = measurementFigures(*read.measurement);
    const int figure = column - FirstFigure;
    const QStringList row = MeasurementTexts::row(figureMotor(figure) == Motor::A ? figures.a : figures.b, m_periodMs);
    return row.value(listedFigure(figure));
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
    Entry &changed = m_entries.at(static_cast<std::size_t>(index.row()));
    const bool checked = value.toInt() == Qt::Checked;
    if (checked && !changed.checked) {
        // The lowest style no other checked measurement has: the ones drawn keep theirs.
        std::vector<bool> taken;
        for (const Entry &other : m_entries) {
            if (!other.checked)
                continue;
            const auto style = static_cast<std::size_t>(other.style);
            taken.resize(std::max(taken.size(), style + 1));
            taken[style] = true;
        }
        changed.style = static_cast<int>(std::find(taken.begin(), taken.end(), false) - taken.begin());
    } else if (!checked) {
        changed.style = -1;
    }
    changed.checked = checked;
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
        return tr("Datum a čas");
    case SetpointA:
        return tr("Žád. A");
    case SetpointB:
        return tr("Žád. B");
    default:
        break;
    }
    const int figure = section - FirstFigure;
    return QStringLiteral("%1 %2").arg(MeasurementTexts::header(listedFigure(figure)), motorName(figureMotor(figure)));
}
