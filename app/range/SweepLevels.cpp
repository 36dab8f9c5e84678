/*
 * Checks the typed levels and turns them into a plan that sets both motors to each level in
 * sweepOrder's sequence, stopping at the end.
 */
#include "range/SweepLevels.h"

#include "session/SweepOrder.h"

#include <QStringList>

std::optional<std::vector<int>> parseSweepLevels(const QString &text)
{
    std::vector<int> levels;
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int level = part.trimmed().toInt(&ok);
        // Repeats are checked only against the previous level: "0,50,0" passes, "0,0" fails; a
        // blank or non-integer part fails the whole text.
        if (!ok || level < 0 || level > 255 || (!levels.empty() && levels.back() == level))
            return std::nullopt;
        levels.push_back(level);
    }
    if (levels.size() < 2)
        return std::nullopt;
    return levels;
}

MeasurementRun::Plan sweepPlan(const std::vector<int> &levels, bool down, std::chrono::milliseconds settle)
{
    MeasurementRun::Plan plan;
    plan.stopAtEnd = true;
    for (const int level : sweepOrder(levels, down)) {
        const auto value = static_cast<std::uint8_t>(level);
        // Only the first step skips the settle wait.
        const auto wait = plan.steps.empty() ? std::chrono::milliseconds{0} : settle;
        plan.steps.push_back({Setpoints{value, value}, MeasurementRun::Step::Before::Hold, {}, wait});
    }
    return plan;
}
