#pragma once

#include "analysis/TuningEvaluation.h"
#include "appcore/TuningTexts.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

// The one place that turns a row of the tuning into what its cells say: the texts the table
// shows (as the command line's table shows them too), the plain numbers Ctrl+C copies, and
// whether the row's loop is one to beware of.
class TuningRowCells {
    Q_DECLARE_TR_FUNCTIONS(TuningRowCells)

public:
    // The row's verdict as the evaluation noted it (EvaluationNote::Unstable, PoorRobustness).
    enum class Warning { None, PoorRobustness, Unstable };

    static QString text(const TuningEvaluation &row, TuningTexts::Column column, std::optional<double> periodMs);
    static Warning warning(const TuningEvaluation &row);
    // "Nestabilní smyčka…" or "Malá robustnost…"; empty for none.
    static QString warningText(Warning warning);

    // The column's header as copied: its name and, for a number with a unit, the unit the copied
    // numbers are in ("Ti (ms)").
    static QString copiedHeader(TuningTexts::Column column, std::optional<double> periodMs);
    // The cell as a spreadsheet reads it: a plain number in the locale's format without digit
    // grouping or unit (a time in ms or samples throughout its column), "∞" for an infinite gain
    // margin, nothing where there is no value; the notes' text as it is.
    static QString copied(const TuningEvaluation &row, TuningTexts::Column column, std::optional<double> periodMs);
};
