#include "appcore/NumberFormat.h"

#include <QLocale>

#include <cmath>

const QString NumberFormat::Missing = QStringLiteral("–");

namespace {

double roundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

int significantDecimals(double value, int digits)
{
    const double magnitude = std::abs(value);
    if (!(magnitude > 0.0) || !std::isfinite(magnitude))
        return 0;
    return std::max(0, digits - 1 - static_cast<int>(std::floor(std::log10(magnitude))));
}

// The value rounded to `digits` significant digits: 0.99985 to three is 1.00.
double roundSignificant(double value, int digits)
{
    const double magnitude = std::abs(value);
    if (!(magnitude > 0.0) || !std::isfinite(magnitude))
        return value;
    const int place = static_cast<int>(std::floor(std::log10(magnitude)));
    // Scaled by a whole power of ten either way: 10^-3 is inexact, and 999 999.5 divided back by it
    // came out below a million with mingw-w64's pow.
    const int shift = digits - 1 - place;
    if (shift >= 0) {
        const double scale = std::pow(10.0, shift);
        return std::round(value * scale) / scale;
    }
    const double scale = std::pow(10.0, -shift);
    return std::round(value / scale) * scale;
}

QString superscript(int exponent)
{
    static const QString Digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString text = exponent < 0 ? QStringLiteral("⁻") : QString();
    for (QChar digit : QString::number(std::abs(exponent)))
        text += Digits[digit.digitValue()];
    return text;
}

} // namespace

QString NumberFormat::fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return Missing;
    // -0.04 with one decimal would read "-0,0".
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0.0;
    return QLocale().toString(value, 'f', decimals);
}

QString NumberFormat::Shown::text() const
{
    if (!std::isfinite(value))
        return Missing;
    const QString number = exponent == 0 ? fixed(value, decimals)
                                         : fixed(value / std::pow(10.0, exponent), decimals) + QStringLiteral("·10")
                                               + superscript(exponent);
    switch (unit) {
    case Unit::None:
        return number;
    case Unit::Samples:
        //: "vz." abbreviates "vzorků", samples; %1 is the number
        return NumberFormat::tr("%1 vz.").arg(number);
    case Unit::Milliseconds:
        return NumberFormat::tr("%1 ms").arg(number);
    case Unit::Seconds:
        return NumberFormat::tr("%1 s").arg(number);
    case Unit::Percent:
        return NumberFormat::tr("%1 %").arg(number);
    case Unit::RadiansPerSample:
        //: Radians per sample; "vz." abbreviates "vzorek", a sample
        return NumberFormat::tr("%1 rad/vz.").arg(number);
    case Unit::RadiansPerSecond:
        return NumberFormat::tr("%1 rad/s").arg(number);
    case Unit::RadiansPerMs:
        return NumberFormat::tr("%1 rad/ms").arg(number);
    case Unit::Degrees:
        return NumberFormat::tr("%1°").arg(number);
    }
    return number;
}

double NumberFormat::Shown::rounded() const
{
    const double power = std::pow(10.0, exponent);
    return roundTo(value / power, decimals) * power * scale;
}

NumberFormat::Shown NumberFormat::Shown::precise(int digits) const
{
    Shown shown = *this;
    if (exponent != 0) { // the mantissa's decimals
        shown.decimals = std::max(decimals, digits - 1);
        const double mantissa = value / std::pow(10.0, exponent);
        while (shown.decimals > decimals && roundTo(mantissa, shown.decimals - 1) == roundTo(mantissa, shown.decimals))
            --shown.decimals;
        return shown;
    }
    int decimals = std::max(this->decimals, significantDecimals(value, digits));
    // Trailing zeros tell nothing, down to the decimals the place gives.
    while (decimals > this->decimals && roundTo(value, decimals - 1) == roundTo(value, decimals))
        --decimals;
    shown.decimals = decimals;
    return shown;
}

NumberFormat::Shown NumberFormat::significant(double value, Unit unit, int minDecimals)
{
    // The place is read off the value rounded, so 0.99985 and 1.0 read alike.
    const double magnitude = std::abs(roundSignificant(value, 3));
    if (magnitude > 0.0 && (magnitude < ScientificBelow || magnitude >= ScientificFrom)) {
        Shown shown{value, 2, unit};
        shown.exponent = static_cast<int>(std::floor(std::log10(magnitude)));
        return shown;
    }
    int decimals = magnitude >= 100.0 ? 0 : magnitude >= 10.0 ? 1 : magnitude >= 1.0 ? 2 : 3;
    if (magnitude > 0.0 && magnitude < 0.01)
        decimals = significantDecimals(magnitude, 3);
    return {value, std::max(decimals, minDecimals), unit};
}

NumberFormat::Shown NumberFormat::level(double value)
{
    return {value, std::isfinite(value) && value == std::floor(value) ? 0 : 1, Unit::None};
}

NumberFormat::Shown NumberFormat::time(double samples, std::optional<double> periodMs)
{
    if (!periodMs)
        return {samples, 1, Unit::Samples};
    return milliseconds(samples * *periodMs);
}

NumberFormat::Shown NumberFormat::milliseconds(double ms)
{
    if (std::abs(ms) >= 1000.0)
        return {ms / 1000.0, 2, Unit::Seconds, 1000.0};
    return {ms, std::abs(ms) < 100.0 ? 1 : 0, Unit::Milliseconds};
}

NumberFormat::Shown NumberFormat::modelTime(double samples, std::optional<double> periodMs)
{
    if (!periodMs)
        return {samples, 2, Unit::Samples};
    return modelMilliseconds(samples * *periodMs);
}

NumberFormat::Shown NumberFormat::modelMilliseconds(double ms)
{
    if (std::abs(ms) >= 1000.0) {
        Shown shown = significant(ms / 1000.0, Unit::Seconds);
        shown.scale = 1000.0;
        return shown;
    }
    return significant(ms, Unit::Milliseconds);
}

NumberFormat::Shown NumberFormat::percent(double value)
{
    return {value, 0, Unit::Percent};
}

QString NumberFormat::withSign(const Shown &shown)
{
    QString text = shown.text();
    if (std::isfinite(shown.value) && shown.rounded() > 0.0)
        text.prepend(QLatin1Char('+'));
    return text;
}
