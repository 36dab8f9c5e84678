#include "Nonlinearity.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace motorsim {

double Nonlinearity::gainAt(double u, double gain) const
{
    if (gainCurve.empty())
        return gain;
    if (u <= gainCurve.front().first)
        return gainCurve.front().second;
    if (u >= gainCurve.back().first)
        return gainCurve.back().second;
    const auto upper = std::upper_bound(gainCurve.begin(), gainCurve.end(), u,
                                        [](double value, const auto& point) { return value < point.first; });
    const auto lower = upper - 1;
    const double share = (u - lower->first) / (upper->first - lower->first);
    return lower->second + share * (upper->second - lower->second);
}

double Nonlinearity::target(double u, double gain) const
{
    // The gain belongs to the set-point the user chose, the deadband only takes from the drive.
    return gainAt(u, gain) * std::max(0.0, u - deadband);
}

double Nonlinearity::saturate(double y) const
{
    return limit ? std::min(y, *limit) : y;
}

namespace {

bool parseNumber(std::string_view text, double& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

} // namespace

std::optional<std::vector<std::pair<double, double>>> parseGainCurve(const std::string& text)
{
    std::vector<std::pair<double, double>> points;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view point = rest.substr(0, comma);
        const std::size_t colon = point.find(':');
        double u = 0, k = 0;
        if (colon == std::string_view::npos || !parseNumber(point.substr(0, colon), u)
            || !parseNumber(point.substr(colon + 1), k))
            return std::nullopt;
        if (!points.empty() && u <= points.back().first)
            return std::nullopt;
        points.emplace_back(u, k);
        if (comma == std::string_view::npos)
            return points;
        rest.remove_prefix(comma + 1);
    }
}

} // namespace motorsim
