#include "cli/NumberArgument.h"

#include <QLocale>

#include <cmath>

std::optional<double> parseNumber(const QString &text, const NumberRange &range)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = 0.0;
    if (range.integer) {
        value = static_cast<double>(QLocale::c().toLongLong(trimmed, &ok));
    } else {
        // A shell's user types either mark, whatever the locale: "2,5" and "2.5" are the same.
        QString decimal = trimmed;
        decimal.replace(QLatin1Char(','), QLatin1Char('.'));
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        // Group separators are rejected, so once commas are turned into points, "1,000.5" becomes
        // "1.000.5" and fails as a whole.
        value = c.toDouble(decimal, &ok);
    }
    if (!ok || !std::isfinite(value) || value > range.most)
        return std::nullopt;
    // The lower bound may be open: with least 0 and leastIncluded false, "0" is rejected and
    // "0.001" kept.
    if (value < range.least || (!range.leastIncluded && value == range.least))
        return std::nullopt;
    return value;
}
