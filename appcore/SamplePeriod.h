#pragma once

#include <QObject>
#include <QString>

#include <optional>

// How long one sample lasts, in ms: what turns the samples of the read-out, its differences from
// a reference, the identification, the history and the command line's tables into times. None:
// times stay in samples. An hour at most, so that every time stays a number a person can read;
// a microsecond at least, which no controller on a serial line comes near ("1e-9" is a slip).
// The value depends on nothing; the settings store it, SamplePeriodSetting holds the window's.
namespace SamplePeriod {

inline constexpr double LargestMs = 3600.0 * 1000.0;
inline constexpr double SmallestMs = 1e-3;

// A finite number of ms from a microsecond to an hour.
bool acceptable(double ms);
// A period as typed, in the default locale's notation or with a decimal point ("2,5", "2.5");
// none for an empty text or one that is not an acceptable period.
std::optional<double> parse(const QString &text);
// The period in the default locale's notation; empty for none.
QString text(std::optional<double> ms);

} // namespace SamplePeriod

// The window's sample period: read from the settings at the start, stored and announced when it
// changes, so that everything showing times follows one value.
class SamplePeriodSetting : public QObject {
    Q_OBJECT
public:
    explicit SamplePeriodSetting(QObject *parent = nullptr);

    std::optional<double> value() const { return m_ms; }
    // None, or an acceptable period; anything else is refused, changes nothing and is not stored.
    void setValue(std::optional<double> ms);
    // The period the settings hold, if it is an acceptable one.
    static std::optional<double> stored();

signals:
    void changed(std::optional<double> ms);

private:
    std::optional<double> m_ms;
};
