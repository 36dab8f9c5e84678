#pragma once

#include "analysis/RobustDesign.h"
#include "analysis/TuningEvaluation.h"
#include "link/Motor.h"

#include <QAbstractTableModel>

#include <optional>
#include <vector>

// The tuning table: a row per rule (every rule, in AllTuningRules' order, empty where it has no
// evaluation), a column per TuningTexts::Column. Each cell tells screen readers its rule, column,
// motor and controller with its value, and its tooltip what the column means (the notes' cell
// its whole text). An Ms above the robust row's target is drawn bold in red and says so.
class TuningTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Rows = static_cast<int>(TuningRuleCount);

    explicit TuningTableModel(QObject *parent = nullptr);

    // A row per rule as evaluateTunings gave them for the motor and controller, or none.
    // `maxSensitivity` is the robust row's target, which every row's Ms is held against.
    void setRows(std::vector<TuningEvaluation> rows, Motor motor, ControllerType controller,
                 std::optional<double> periodMs, double maxSensitivity);
    const std::vector<TuningEvaluation> &rows() const { return m_rows; }
    // The row's evaluation, or an empty one of its rule where there is none.
    const TuningEvaluation &evaluation(int row) const;
    // The table as tab-separated text for a spreadsheet: "Motor A, PI" and the headers with their
    // units, then a row per rule of plain numbers.
    QString copiedText() const;
    // The texts anew, in the language now chosen.
    void retranslate();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant cellData(const TuningEvaluation &row, int column, int role) const;
    // "Ms 1,59 je nad cílem 1,4." where the row's Ms passes the target; empty otherwise.
    QString aboveTarget(const TuningEvaluation &row) const;

    std::vector<TuningEvaluation> m_rows;
    std::vector<TuningEvaluation> m_empty;
    Motor m_motor = Motor::A;
    ControllerType m_controller = ControllerType::PI;
    std::optional<double> m_periodMs;
    double m_maxSensitivity = robust::DefaultMaxSensitivity;
};
