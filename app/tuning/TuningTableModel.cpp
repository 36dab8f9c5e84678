/*
 * Serves the tuning table to a QTableView: one row per rule in AllTuningRules' order, one column
 * per TuningTexts::Column. setRows() stores the evaluations and context, then rebuilds one
 * placeholder row per rule. evaluation() picks real rows only when there are exactly as many as
 * rules, else the placeholders. data() and headerData() derive every role from the row's warning
 * (unstable or poor robustness) and from whether its Ms passes the target. Row and column counts
 * are fixed, so a refresh is signalled by retranslate() with change signals rather than a model
 * reset. copiedText() builds the same table as tab-separated plain numbers.
 */
#include "tuning/TuningTableModel.h"

#include "appcore/MotorName.h"
#include "appcore/TuningTexts.h"
#include "tuning/TuningRowCells.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QStyle>

namespace {

// Light enough that the black figures stay readable over them.
const QColor UnstableColour{0xf6, 0xc6, 0xc6};
// Background of a row whose loop has poor robustness; an unstable row gets the redder one above.
const QColor PoorRobustnessColour{0xfb, 0xe5, 0xb6};
// Dark red text for an Ms above the target, shown together with bold type.
const QColor AboveTargetColour{0xa0, 0x00, 0x00};

// The row's warning before what the cell says, so that a reader meets it first.
QString warned(const TuningEvaluation &row, const QString &text)
{
    // Empty when the row has no warning, and the cell's text is then returned as it stands.
    const QString warning = TuningRowCells::warningText(TuningRowCells::warning(row));
    return warning.isEmpty() ? text : warning + QLatin1Char('\n') + text;
}

} // namespace

TuningTableModel::TuningTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Starts with no evaluations, so every row is a placeholder of its rule and the view has
    // something to show at once.
    setRows({}, Motor::A, ControllerType::PI, std::nullopt, robust::DefaultMaxSensitivity);
}

void TuningTableModel::setRows(std::vector<TuningEvaluation> rows, Motor motor, ControllerType controller,
                               std::optional<double> periodMs, double maxSensitivity)
{
    m_maxSensitivity = maxSensitivity;
    m_rows = std::move(rows);
    m_motor = motor;
    m_controller = controller;
    m_periodMs = periodMs;
    // Rebuilt on every call, so placeholder rows always carry the controller now chosen.
    m_empty.clear();
    for (TuningRule rule : AllTuningRules) {
        TuningEvaluation empty;
        empty.tuning.rule = rule;
        empty.tuning.controller = controller;
        m_empty.push_back(empty);
    }
    // Row and column counts never change, so announcing new headers and data is enough for the
    // view to refresh.
    retranslate();
}

const TuningEvaluation &TuningTableModel::evaluation(int row) const
{
    const auto index = static_cast<std::size_t>(std::clamp(row, 0, Rows - 1));
    // Out-of-range rows are clamped, e.g. -1 gives row 0. Real rows are used only when there is
    // one per rule; an empty or short vector shows placeholders.
    return m_rows.size() == TuningRuleCount ? m_rows[index] : m_empty[index];
}

QString TuningTableModel::copiedText() const
{
    QStringList lines;
    // The first header cell names the motor and controller, e.g. "Motor A, PI". The column headers
    // follow with their units.
    QStringList header{tr("Motor %1, %2").arg(motorName(m_motor), TuningTexts::controllerName(m_controller))};
    for (int column = 0; column < TuningTexts::ColumnCount; ++column)
        header << TuningRowCells::copiedHeader(static_cast<TuningTexts::Column>(column), m_periodMs);
    lines << header.join(QLatin1Char('\t'));
    for (int row = 0; row < Rows; ++row) {
        // Each line starts with the rule's name from the vertical header, so it matches what the
        // table shows.
        QStringList cells{headerData(row, Qt::Vertical).toString()};
        for (int column = 0; column < TuningTexts::ColumnCount; ++column)
            cells << TuningRowCells::copied(evaluation(row), static_cast<TuningTexts::Column>(column), m_periodMs);
        lines << cells.join(QLatin1Char('\t'));
    }
    // Ends with a newline, so the last row is a full line when pasted.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TuningTableModel::retranslate()
{
    emit headerDataChanged(Qt::Horizontal, 0, TuningTexts::ColumnCount - 1);
    emit headerDataChanged(Qt::Vertical, 0, Rows - 1);
    // The whole table, since a new language or new rows can change every cell.
    emit dataChanged(index(0, 0), index(Rows - 1, TuningTexts::ColumnCount - 1));
}

int TuningTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no index has children.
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

QString TuningTableModel::aboveTarget(const TuningEvaluation &row) const
{
    const std::optional<double> ms = row.maxSensitivity();
    // A row without Ms is never flagged. An Ms above the target by no more than robust::Tolerance
    // is not flagged either.
    if (!ms || *ms <= m_maxSensitivity + robust::Tolerance)
        return {};
    //: %1 the row's Ms, %2 the robust row's target.
    return tr("Ms %1 je nad cílem %2.")
        .arg(TuningRowCells::text(row, TuningTexts::Ms, m_periodMs), TuningTexts::fieldValue(m_maxSensitivity, {}));
}

QVariant TuningTableModel::cellData(const TuningEvaluation &row, int column, int role) const
{
    const auto c = static_cast<TuningTexts::Column>(column);
    // Computed once for every role, and only for the Ms column; every other cell gets an empty
    // string and no highlight.
    const QString above = c == TuningTexts::Ms ? aboveTarget(row) : QString();
    switch (role) {
    case Qt::DisplayRole:
        return TuningRowCells::text(row, c, m_periodMs);
    case Qt::ToolTipRole: {
        const QString text = TuningRowCells::text(row, c, m_periodMs);
        const QString shown =
            warned(row, c == TuningTexts::Notes && !text.isEmpty() ? text : TuningTexts::definition(c, m_periodMs));
        return above.isEmpty() ? shown : above + QLatin1Char('\n') + shown;
    }
    case Qt::ForegroundRole:
        return above.isEmpty() ? QVariant() : QVariant(QBrush(AboveTargetColour));
    case Qt::FontRole: {
        if (above.isEmpty())
            return {};
        // Bold only together with the red foreground, for an Ms above the target.
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::AccessibleTextRole: {
        const QString text = TuningRowCells::text(row, c, m_periodMs);
        //: A cell for screen readers: %1 the rule, %2 the column, %3 the motor, %4 PI or PID, %5 the value.
        QString said = tr("%1, %2, motor %3, %4: %5")
                           .arg(TuningTexts::ruleName(row.tuning.rule, m_maxSensitivity), TuningTexts::header(c),
                                motorName(m_motor), TuningTexts::controllerName(m_controller),
                                text.isEmpty() ? tr("bez poznámky") : text);
        if (!above.isEmpty())
            said += QStringLiteral(". ") + above;
        const QString warning = TuningRowCells::warningText(TuningRowCells::warning(row));
        return warning.isEmpty() ? said : said + QStringLiteral(". ") + warning;
    }
    case Qt::BackgroundRole:
        // The warning belongs to the row, so every cell of a warned row gets the same background.
        switch (TuningRowCells::warning(row)) {
        case TuningRowCells::Warning::Unstable:
            return QBrush(UnstableColour);
        case TuningRowCells::Warning::PoorRobustness:
            return QBrush(PoorRobustnessColour);
        case TuningRowCells::Warning::None:
            break;
        }
        return {};
    case Qt::TextAlignmentRole:
        // Numbers align right so their digits line up; the notes text aligns left.
        return QVariant::fromValue(c == TuningTexts::Notes ? Qt::AlignLeft | Qt::AlignVCenter
                                                           : Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TuningTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= Rows)
            return {};
        const TuningRowCells::Warning warning = TuningRowCells::warning(evaluation(section));
        if (role == Qt::DisplayRole)
            return TuningTexts::ruleName(AllTuningRules[static_cast<std::size_t>(section)], m_maxSensitivity);
        if (role == Qt::ToolTipRole && warning != TuningRowCells::Warning::None)
            return TuningRowCells::warningText(warning);
        if (role == Qt::DecorationRole && warning != TuningRowCells::Warning::None)
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return {};
    }
    if (section < 0 || section >= TuningTexts::ColumnCount)
        return {};
    const auto column = static_cast<TuningTexts::Column>(section);
    if (role == Qt::DisplayRole)
        return TuningTexts::header(column);
    // The definition depends on the period, so time columns name ms or samples as their cells do.
    if (role == Qt::ToolTipRole)
        return TuningTexts::definition(column, m_periodMs);
    return {};
}
