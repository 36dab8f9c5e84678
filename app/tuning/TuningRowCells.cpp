#include "tuning/TuningRowCells.h"

namespace TuningRowCells {

QString text(const TuningEvaluation &row, TuningTexts::Column column, std::optional<double> periodMs)
{
    return TuningTexts::cell(row, column, periodMs);
}

} // namespace TuningRowCells
