#include "appcore/MeasurementFileName.h"

#include <QRegularExpression>

QDateTime MeasurementFileName::triggerTime(const Measurement::Trigger &trigger)
{
    using namespace std::chrono;
    return QDateTime::fromMSecsSinceEpoch(duration_cast<milliseconds>(trigger.time.time_since_epoch()).count());
}

MeasurementFileName MeasurementFileName::of(const Measurement &measurement, const QDateTime &untriggeredTime)
{
    const auto &trigger = measurement.trigger();
    const QDateTime time = trigger ? triggerTime(*trigger) : untriggeredTime;
    MeasurementFileName name;
    name.date = time.date();
    name.time = time.time();
    if (trigger)
        name.setpoints = trigger->setpoints;
    return name;
}

QString MeasurementFileName::toString(Precision precision, const QString &suffix) const
{
    QString name = QStringLiteral("prechodovka-") + date.toString(QStringLiteral("yyyy-MM-dd-"))
                 + time.toString(precision == Precision::Seconds ? QStringLiteral("HHmmss") : QStringLiteral("HHmm"));
    if (setpoints)
        name += QStringLiteral("-A%1-B%2").arg(setpoints->a).arg(setpoints->b);
    if (sequence > 1)
        name += QStringLiteral("-%1").arg(sequence);
    return name + QLatin1Char('.') + suffix;
}

std::optional<MeasurementFileName> MeasurementFileName::parse(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^prechodovka-(\d{4})-(\d{2})-(\d{2})-(\d{2})(\d{2})(\d{2})?(?:-A(\d{1,3})-B(\d{1,3}))?(?:-(\d{1,9}))?\.csv$)"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) { return match.capturedView(group).toInt(); };
    MeasurementFileName name;
    // QDate and QTime refuse what no calendar or clock has: the 99th month, the 61st second.
    if (const QDate date(number(1), number(2), number(3)); date.isValid()) {
        if (const QTime time(number(4), number(5), match.hasCaptured(6) ? number(6) : 0); time.isValid()) {
            name.date = date;
            name.time = time;
        }
    }
    if (match.hasCaptured(7) && number(7) <= 255 && number(8) <= 255)
        name.setpoints = Setpoints{static_cast<std::uint8_t>(number(7)), static_cast<std::uint8_t>(number(8))};
    if (match.hasCaptured(9))
        name.sequence = number(9);
    return name;
}
