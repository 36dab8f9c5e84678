#pragma once

#include <QObject>
#include <QString>

#include <optional>

// How long one sample lasts, in ms: what turns the samples of the read-out, its differences from
// a reference, the identification, the history and the command line's tables into times. None:
// times stay in samples. An hour at most, so that every time stays a number a person can read.
namespace SamplePeriod {

inline constexpr double LargestMs = 3600.0 * 1000.0;

// A positive, finite number of ms, an hour at most.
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
    // None, or an acceptable period; anything else is refused and changes nothing.
    void setValue(std::optional<double> ms);

signals:
    void changed(std::optional<double> ms);

private:
    std::optional<double> m_ms;
};
