#pragma once

#include "analysis/TuningEvaluation.h"
#include "appcore/TuningTexts.h"

#include <QString>

#include <optional>

// The one place that turns a row of the tuning into what its cells say: the texts the table
// shows, as the command line's table shows them too.
namespace TuningRowCells {

QString text(const TuningEvaluation &row, TuningTexts::Column column, std::optional<double> periodMs);

} // namespace TuningRowCells
