#include "tuning/TuningTableModel.h"

#include "appcore/TuningTexts.h"
#include "tuning/TuningRowCells.h"

TuningTableModel::TuningTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    setRows({}, Motor::A, ControllerType::PI, std::nullopt);
}

void TuningTableModel::setRows(std::vector<TuningEvaluation> rows, Motor motor, ControllerType controller,
                               std::optional<double> periodMs)
{
    m_rows = std::move(rows);
    m_motor = motor;
    m_controller = controller;
    m_periodMs = periodMs;
    m_empty.clear();
    for (TuningRule rule : AllTuningRules) {
        TuningEvaluation empty;
        empty.tuning.rule = rule;
        empty.tuning.controller = controller;
        m_empty.push_back(empty);
    }
    retranslate();
}

const TuningEvaluation &TuningTableModel::evaluation(int row) const
{
    const auto index = static_cast<std::size_t>(std::clamp(row, 0, Rows - 1));
    return m_rows.size() == TuningRuleCount ? m_rows[index] : m_empty[index];
}

void TuningTableModel::retranslate()
{
    emit headerDataChanged(Qt::Horizontal, 0, TuningTexts::ColumnCount - 1);
    emit headerDataChanged(Qt::Vertical, 0, Rows - 1);
    emit dataChanged(index(0, 0), index(Rows - 1, TuningTexts::ColumnCount - 1));
}

int TuningTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Rows;
}

int TuningTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TuningTexts::ColumnCount;
}

QVariant TuningTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= Rows || index.column() >= TuningTexts::ColumnCount)
        return {};
    return cellData(evaluation(index.row()), index.column(), role);
}

QVariant TuningTableModel::cellData(const TuningEvaluation &row, int column, int role) const
{
    const auto c = static_cast<TuningTexts::Column>(column);
    switch (role) {
    case Qt::DisplayRole:
        return TuningRowCells::text(row, c, m_periodMs);
    case Qt::ToolTipRole: {
        const QString text = TuningRowCells::text(row, c, m_periodMs);
        return c == TuningTexts::Notes && !text.isEmpty() ? text : TuningTexts::definition(c, m_periodMs);
    }
    case Qt::AccessibleTextRole: {
        const QString text = TuningRowCells::text(row, c, m_periodMs);
        //: A cell for screen readers: %1 the rule, %2 the column, %3 the motor, %4 PI or PID, %5 the value.
        return tr("%1, %2, motor %3, %4: %5")
            .arg(TuningTexts::ruleName(row.tuning.rule), TuningTexts::header(c), QChar::fromLatin1(motorLetter(m_motor)),
                 TuningTexts::controllerName(m_controller), text.isEmpty() ? tr("bez poznámky") : text);
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c == TuningTexts::Notes ? Qt::AlignLeft | Qt::AlignVCenter
                                                           : Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TuningTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role != Qt::DisplayRole || section < 0 || section >= Rows)
            return {};
        return TuningTexts::ruleName(AllTuningRules[static_cast<std::size_t>(section)]);
    }
    if (section < 0 || section >= TuningTexts::ColumnCount)
        return {};
    const auto column = static_cast<TuningTexts::Column>(section);
    if (role == Qt::DisplayRole)
        return TuningTexts::header(column);
    if (role == Qt::ToolTipRole)
        return TuningTexts::definition(column, m_periodMs);
    return {};
}
