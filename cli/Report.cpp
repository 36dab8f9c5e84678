#include "Report.h"

#include "MeasurementTexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

QString motorName(Motor motor)
{
    return motor == Motor::A ? QStringLiteral("A") : QStringLiteral("B");
}

// A time as the table shows it: in samples as the read-out does, or in ms.
QString time(double value, std::optional<double> periodMs)
{
    if (!periodMs)
        return MeasurementTexts::samples(value);
    if (!std::isfinite(value))
        return QStringLiteral("–");
    //: A time in milliseconds; %1 is the number
    return QCoreApplication::translate("Report", "%1 ms").arg(QLocale().toString(value, 'f', 1));
}

QString shown(Quantity quantity, std::optional<double> value, std::optional<double> periodMs)
{
    if (!value)
        return QStringLiteral("–");
    if (quantityInfo(quantity).isTime)
        return time(*value, periodMs);
    if (quantity == Quantity::Overshoot)
        return QCoreApplication::translate("Report", "%1 %").arg(QLocale().toString(*value, 'f', 1));
    return MeasurementTexts::level(*value);
}

QJsonValue number(std::optional<double> value)
{
    return value && std::isfinite(*value) ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QString isoTime(std::chrono::system_clock::time_point time)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

} // namespace

JudgedMeasurement judge(const Measurement &measurement, const QList<Expectation> &expectations,
                        std::optional<double> periodMs)
{
    JudgedMeasurement judged{measurement, MeasuredValues(measurement, periodMs), {}};
    for (const Expectation &expectation : expectations)
        judged.verdicts << expectation.holdsFor(judged.values.value(expectation.motor, expectation.quantity));
    return judged;
}

QString humanReport(const JudgedMeasurement &judged, const QList<Expectation> &expectations,
                    std::optional<double> periodMs)
{
    QString text;
    const Measurement &measurement = judged.measurement;
    if (const auto &trigger = measurement.trigger()) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(trigger->time.time_since_epoch()).count();
        text += QCoreApplication::translate("Report", "%1: A %2, B %3, %4, %5 dvojic\n")
                    .arg(QString::fromStdString(measurement.source()))
                    .arg(trigger->setpoints.a)
                    .arg(trigger->setpoints.b)
                    .arg(QLocale().toString(QDateTime::fromMSecsSinceEpoch(ms), QLocale::ShortFormat))
                    .arg(measurement.pairs().size());
    } else {
        text += QCoreApplication::translate("Report", "%1: %2 dvojic\n")
                    .arg(QString::fromStdString(measurement.source()))
                    .arg(measurement.pairs().size());
    }

    // The read-out's table, a column each, padded to its widest cell.
    QList<QStringList> rows;
    QStringList header{QString()};
    for (int column = 0; column < MeasurementTexts::ColumnCount; ++column)
        header << MeasurementTexts::header(static_cast<MeasurementTexts::Column>(column));
    rows << header;
    const Quantity columns[] = {Quantity::Initial, Quantity::Final, Quantity::Rise, Quantity::Overshoot,
                                Quantity::Settling};
    for (Motor motor : {Motor::A, Motor::B}) {
        QStringList row{QCoreApplication::translate("Report", "Motor %1").arg(motorName(motor))};
        for (Quantity quantity : columns) {
            const std::optional<double> value = judged.values.value(motor, quantity);
            // The read-out's own cells where it speaks of samples: the same rounding as the window.
            if (quantity == Quantity::Overshoot && value)
                row << MeasurementTexts::percent(*value);
            else
                row << shown(quantity, value, periodMs);
        }
        rows << row;
    }
    QList<int> widths(header.size(), 0);
    for (const QStringList &row : rows) {
        for (int i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], static_cast<int>(row[i].size()));
    }
    for (const QStringList &row : rows) {
        QString line;
        for (int i = 0; i < row.size(); ++i)
            line += row[i].leftJustified(widths[i] + 2);
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        text += line;
        text += QLatin1Char('\n');
    }

    int widest = 0;
    for (const Expectation &expectation : expectations)
        widest = std::max(widest, static_cast<int>(expectation.text.size()));
    for (int i = 0; i < expectations.size(); ++i) {
        const Expectation &expectation = expectations[i];
        const std::optional<double> value = judged.values.value(expectation.motor, expectation.quantity);
        //: The verdict of an expectation that holds; scripts may look for it
        const QString verdict = judged.verdicts[i] ? QCoreApplication::translate("Report", "ok")
                                                   : QCoreApplication::translate("Report", "FAIL");
        text += QStringLiteral("%1  %2  %3\n")
                    .arg(expectation.text.leftJustified(widest), verdict.leftJustified(4),
                         shown(expectation.quantity, value, periodMs));
    }
    return text;
}

QJsonObject jsonReport(const QList<JudgedMeasurement> &measurements, const QList<Expectation> &expectations,
                       std::optional<double> periodMs)
{
    QJsonArray list;
    bool passed = true;
    for (const JudgedMeasurement &judged : measurements) {
        const Measurement &measurement = judged.measurement;
        QJsonObject entry;
        entry[QStringLiteral("source")] = QString::fromStdString(measurement.source());
        if (const auto &trigger = measurement.trigger()) {
            entry[QStringLiteral("setpoints")] = QJsonObject{{QStringLiteral("a"), trigger->setpoints.a},
                                                             {QStringLiteral("b"), trigger->setpoints.b}};
            entry[QStringLiteral("start")] = isoTime(trigger->time);
        } else {
            entry[QStringLiteral("setpoints")] = QJsonValue(QJsonValue::Null);
            entry[QStringLiteral("start")] = QJsonValue(QJsonValue::Null);
        }
        QJsonArray pairs;
        const Measurement::Curves curves = measurement.pairs();
        for (std::size_t i = 0; i < curves.size(); ++i)
            pairs.append(QJsonArray{curves.a[i], curves.b[i]});
        entry[QStringLiteral("pairs")] = pairs;

        QJsonObject figures;
        for (Motor motor : {Motor::A, Motor::B}) {
            QJsonObject values;
            for (const QuantityInfo &info : Quantities)
                values[QLatin1String(info.name)] = number(judged.values.value(motor, info.quantity));
            figures[motorName(motor)] = values;
        }
        entry[QStringLiteral("figures")] = figures;

        QJsonArray verdicts;
        for (int i = 0; i < expectations.size(); ++i) {
            const Expectation &expectation = expectations[i];
            verdicts.append(QJsonObject{
                {QStringLiteral("expression"), expectation.text},
                {QStringLiteral("motor"), motorName(expectation.motor)},
                {QStringLiteral("quantity"), QString::fromLatin1(quantityInfo(expectation.quantity).name)},
                {QStringLiteral("value"), number(judged.values.value(expectation.motor, expectation.quantity))},
                {QStringLiteral("ok"), judged.verdicts[i]},
            });
        }
        entry[QStringLiteral("expectations")] = verdicts;
        entry[QStringLiteral("ok")] = judged.passed();
        passed = passed && judged.passed();
        list.append(entry);
    }
    QJsonObject document;
    document[QStringLiteral("format")] = 1;
    document[QStringLiteral("program")] =
        QStringLiteral("prechodovka-cli %1").arg(QCoreApplication::applicationVersion());
    document[QStringLiteral("time_unit")] = periodMs ? QStringLiteral("ms") : QStringLiteral("samples");
    document[QStringLiteral("period_ms")] = number(periodMs);
    document[QStringLiteral("measurements")] = list;
    document[QStringLiteral("ok")] = passed;
    return document;
}
