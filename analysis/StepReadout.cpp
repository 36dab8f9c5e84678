#include "StepReadout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr std::string_view Missing = "–";
constexpr std::string_view Gap = "   ";

// Fixed-point with a decimal comma. std::to_chars ignores the C locale, which a Qt program
// sets from the environment.
std::string decimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return std::string(Missing);
    char text[400]; // DBL_MAX has 309 digits before the point
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string out(text, result.ptr);
    // -0.04 with one decimal is "-0.0": no sign on a zero.
    if (out.front() == '-' && out.find_first_of("123456789") == std::string::npos)
        out.erase(0, 1);
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

std::string level(double value)
{
    return decimal(value, std::isfinite(value) && value == std::floor(value) ? 0 : 1);
}

std::string figure(double value, int decimals, std::string_view unit)
{
    if (!std::isfinite(value))
        return std::string(Missing);
    return decimal(value, decimals).append(unit);
}

} // namespace

std::string stepReadoutLine(std::string_view motor, const StepFigures &figures)
{
    std::string rise(Missing), overshoot(Missing), settling(Missing);
    if (const auto &s = figures.shape) {
        rise = figure(s->riseTime, 1, " vz.");
        overshoot = figure(s->overshoot, 0, " %");
        settling = figure(s->settlingTime, 1, " vz.");
    }
    std::string line(motor);
    line += ": " + level(figures.initialValue) + " → " + level(figures.finalValue);
    line.append(Gap).append("náběh ").append(rise);
    line.append(Gap).append("překmit ").append(overshoot);
    line.append(Gap).append("ustálení ").append(settling);
    return line;
}

std::string stepReadout(const SampleStore &store)
{
    return stepReadoutLine("A", stepFigures(store.SamplesA)) + '\n' + stepReadoutLine("B", stepFigures(store.SamplesB));
}

std::string stepReadoutHelp()
{
    return "Náběh: doba, za kterou odezva přejde od 10 % do 90 % skoku.\n"
           "Překmit: o kolik % skoku odezva nejvýše přesáhne konečnou hodnotu (0 %, když ji nepřesáhne).\n"
           "Ustálení: čas, od kterého odezva zůstane v pásmu ±2 % skoku kolem konečné hodnoty.\n"
           "Počáteční hodnota je první, konečná hodnota poslední vykreslený vzorek; skok je jejich rozdíl.\n"
           "Časy jsou ve vzorcích (vz.) od prvního vzorku, interpolované lineárně mezi vzorky.\n"
           "Při skoku menším než 2 se údaje neuvádějí (–).";
}
