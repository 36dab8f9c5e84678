#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

// Numbers as the window and the command line both show them, in the default locale (decimal comma
// in Czech): a value in the unit shown with the decimals its place gives it. A value that is not
// finite reads "–", never "nan"; a value that rounds to zero has no sign.
//
// significant(), the rule for values of any size: the value is rounded to three significant digits
// first, and the place of the rounded value picks the decimals: none from 100 on, one from 10, two
// from 1, three from 0.01, three significant digits below that ("0,00595"); so 0.99985 reads
// "1,00" like 1, 99.985 "100" like 100, and 9.9996 "10,0". A rounded magnitude below 0.001 or from
// 10^6 on reads as a mantissa of three significant digits and a power of ten: "5,95·10⁻⁹",
// "3,90·10¹²", never a run of zeros.
class NumberFormat {
    Q_DECLARE_TR_FUNCTIONS(NumberFormat)

public:
    enum class Unit {
        None,
        Samples,
        Milliseconds,
        Seconds,
        Percent,
        RadiansPerSample,
        RadiansPerSecond,
        RadiansPerMs,
        Degrees
    };

    struct Shown {
        double value = 0.0; // in `unit`
        int decimals = 0;
        Unit unit = Unit::None;
        // One `unit` in the quantity's own unit: 1000 for a time in ms shown in seconds.
        double scale = 1.0;
        // Shown as value / 10^exponent with `decimals`, times 10^exponent; 0 for plain.
        int exponent = 0;

        QString text() const;
        // The value as the text gives it, back in the quantity's own unit.
        double rounded() const;
        // The same with up to `digits` significant digits, never fewer decimals than it has;
        // trailing zeros left out.
        Shown precise(int digits = 6) const;
    };

    static const QString Missing;
    // The rounded magnitudes significant() writes with a power of ten: below, and from.
    static constexpr double ScientificBelow = 1e-3;
    static constexpr double ScientificFrom = 1e6;

    // A value with `decimals` decimals and no unit.
    static QString fixed(double value, int decimals);
    // Three significant digits at least, never fewer than `minDecimals` decimals.
    static Shown significant(double value, Unit unit = Unit::None, int minDecimals = 0);
    // A level (y0, yf): whole when it is whole, else one decimal.
    static Shown level(double value);
    // A step's time as the read-out gives it: in samples with one decimal, or with the period in
    // ms ("62 ms", "6,2 ms" below 100 ms) and from a second on in s ("1,25 s").
    static Shown time(double samples, std::optional<double> periodMs);
    static Shown milliseconds(double ms);
    // A model's time: in samples with two decimals, or with the period as time() but with three
    // significant digits.
    static Shown modelTime(double samples, std::optional<double> periodMs);
    static Shown modelMilliseconds(double ms);
    static Shown percent(double value);
    // With a sign in front of a positive value as well: "+0,4 vz.", "-3 %".
    static QString withSign(const Shown &shown);
};
