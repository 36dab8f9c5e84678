/*
 * Turns a sweep's judged steps into an operating range for each motor, then renders those ranges
 * as a tab-separated text table and as JSON. sweepRanges goes through BothMotors and turns each
 * step into a SweepStep with that motor's identified model. It keeps a motor only when some step
 * moved its set-point, and passes that motor's steps to operatingRange. sweepText and sweepJson
 * read the same MotorRange values, indexing range.models and range.points together by step. Times
 * are scaled by periodMs when it is given and stay in samples otherwise; an absent number shows as
 * NumberFormat::Missing in text and as null in JSON.
 */
#include "cli/SweepReport.h"

#include "appcore/IdentificationTexts.h"
#include "appcore/NumberFormat.h"
#include "cli/ReportModel.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>

namespace {

QString branchName(SweepBranch branch)
{
    // Only SweepBranch::Up reads as upward; any other branch is printed as downward.
    return branch == SweepBranch::Up ? QCoreApplication::translate("Cli", "nahoru")
                                     : QCoreApplication::translate("Cli", "dolů");
}

QString number(std::optional<double> value, int decimals)
{
    // A missing value still yields a cell, so the row keeps its columns.
    return value ? NumberFormat::fixed(*value, decimals) : NumberFormat::Missing;
}

QJsonValue json(std::optional<double> value)
{
    // A default QJsonValue is null, so an unknown number appears as null rather than as a dropped
    // key.
    return value ? QJsonValue(*value) : QJsonValue();
}

QString modelCells(const LevelModel &level, std::optional<double> periodMs)
{
    // Two Missing cells stand in for the model name and its parameters, so the row keeps the
    // header's seven columns.
    if (!level.model)
        return QStringLiteral("%1\t%2").arg(NumberFormat::Missing, NumberFormat::Missing);
    const ProcessModel &model = *level.model;
    const QString kind = IdentificationTexts::modelName(model.kind);
    const QString deadTime = NumberFormat::modelTime(model.deadTime, periodMs).text();
    // A ramp has no time constant: its K is the slope per set-point count.
    if (model.kind == ProcessModel::Kind::Integrating)
        return QStringLiteral("%1\t%2, L %3").arg(kind, number(level.gainPerCount, 3), deadTime);
    QString shape;
    if (model.kind == ProcessModel::Kind::SecondOrder)
        //: the second order's damping and natural frequency (in rad per sample or per ms)
        shape = QCoreApplication::translate("Cli", "ζ %1, ωn %2")
                    .arg(NumberFormat::fixed(model.damping, 3),
                         NumberFormat::fixed(periodMs ? model.naturalFrequency / *periodMs : model.naturalFrequency,
                                             periodMs ? 4 : 3));
    else
        shape = QCoreApplication::translate("Cli", "T %1")
                    .arg(NumberFormat::modelTime(model.timeConstant, periodMs).text());
    // K, the shape and L share one tab-separated cell, separated by commas.
    return QStringLiteral("%1\t%2, %3, L %4").arg(kind, number(level.gainPerCount, 3), shape, deadTime);
}

QString summary(const OperatingRange &range)
{
    QString text;
    // When the motor never moved, the deadband is a whole set-point count; otherwise it is shown
    // with one decimal.
    if (range.noMotion)
        text += QCoreApplication::translate("Cli", "Pásmo necitlivosti: motor se nepohnul ani na %1\n")
                    .arg(number(range.deadband, 0));
    else
        text += QCoreApplication::translate("Cli", "Pásmo necitlivosti: do %1\n").arg(number(range.deadband, 1));
    // The limit and the set-point it was found from are optional apart: a found limit can still
    // show Missing for its set-point.
    if (range.limit)
        text += QCoreApplication::translate("Cli", "Omezení výstupu: %1 (od žádané hodnoty %2)\n")
                    .arg(NumberFormat::fixed(*range.limit, 1), number(range.limitSetpoint, 1));
    else
        text += QCoreApplication::translate("Cli", "Omezení výstupu: nenalezeno\n");
    text += QCoreApplication::translate("Cli", "Hystereze: %1\n").arg(number(range.hysteresis, 1));
    return text;
}

} // namespace

std::vector<MotorRange> sweepRanges(const QList<JudgedMeasurement> &steps)
{
    std::vector<MotorRange> ranges;
    for (const Motor motor : BothMotors) {
        std::vector<SweepStep> taken;
        bool changed = false;
        for (const JudgedMeasurement &judged : steps) {
            // sweepStep yields nothing for a step it cannot use, and that step is skipped for this
            // motor only.
            const auto step = sweepStep(judged.measurement, motor, judged.values.identification(motor).model);
            if (!step)
                continue;
            // A motor whose set-point stayed the same through every step gets no range. For
            // example, a sweep of A with B held at 0 reports only A.
            changed = changed || step->from != step->to;
            taken.push_back(*step);
        }
        if (changed)
            ranges.push_back({motor, operatingRange(taken)});
    }
    return ranges;
}

QString sweepText(const std::vector<MotorRange> &ranges, std::optional<double> periodMs)
{
    QString text;
    for (const MotorRange &motor : ranges) {
        //: a motor's heading over the sweep's table
        text += QCoreApplication::translate("Cli", "\nPracovní rozsah, %1\n").arg(ReportModel::motorName(motor.motor));
        text += QCoreApplication::translate(
            "Cli", "krok\tžádaná\tvětev\tustálený výstup\tmístní zesílení\tmodel\tK na jednotku, T nebo ζ a ωn, L\n");
        // Rows are numbered from 1, and points[i] is the steady output of the same step as
        // models[i].
        for (std::size_t i = 0; i < motor.range.models.size(); ++i) {
            const LevelModel &level = motor.range.models[i];
            text += QStringLiteral("%1\t%2→%3\t%4\t%5\t%6\t%7\n")
                        .arg(i + 1)
                        .arg(NumberFormat::fixed(level.from, 0), NumberFormat::fixed(level.to, 0),
                             branchName(level.branch), NumberFormat::fixed(motor.range.points[i].output, 1),
                             number(localGainAt(motor.range, i), 3), modelCells(level, periodMs));
        }
        text += summary(motor.range);
    }
    return text;
}

QJsonArray sweepJson(const std::vector<MotorRange> &ranges, std::optional<double> periodMs)
{
    QJsonArray list;
    for (const MotorRange &motor : ranges) {
        const OperatingRange &range = motor.range;
        QJsonArray steps;
        for (std::size_t i = 0; i < range.models.size(); ++i) {
            const LevelModel &level = range.models[i];
            QJsonObject step{{QStringLiteral("from"), level.from},
                             {QStringLiteral("to"), level.to},
                             {QStringLiteral("branch"),
                              level.branch == SweepBranch::Up ? QStringLiteral("up") : QStringLiteral("down")},
                             {QStringLiteral("steady"), range.points[i].output},
                             {QStringLiteral("local_gain"), json(localGainAt(range, i))},
                             {QStringLiteral("model"),
                              ReportModel::modelCode(level.model ? std::optional(level.model->kind) : std::nullopt)},
                             {QStringLiteral("gain_per_count"), json(level.gainPerCount)}};
            if (level.model) {
                // Dead time and time constant are multiplied by the period and ωn is divided by
                // it. For example, 3 samples at 10 ms becomes 30 for dead_time; with no period the
                // scale is 1, so values stay in samples.
                const double scale = periodMs.value_or(1.0);
                step[QStringLiteral("dead_time")] = level.model->deadTime * scale;
                // Every kind other than second order, the integrating one included, gets
                // time_constant instead of zeta and wn.
                if (level.model->kind == ProcessModel::Kind::SecondOrder) {
                    step[QStringLiteral("zeta")] = level.model->damping;
                    step[QStringLiteral("wn")] = level.model->naturalFrequency / scale;
                } else {
                    step[QStringLiteral("time_constant")] = level.model->timeConstant * scale;
                }
            }
            steps.append(step);
        }
        QJsonArray hysteresis;
        for (const HysteresisPoint &point : range.hysteresisPoints)
            hysteresis.append(QJsonObject{{QStringLiteral("setpoint"), point.setpoint},
                                          {QStringLiteral("difference"), point.difference}});
        // The motor is keyed by its single letter from motorLetter, while the text uses
        // ReportModel::motorName.
        list.append(QJsonObject{{QStringLiteral("motor"), QString(QLatin1Char(motorLetter(motor.motor)))},
                                {QStringLiteral("steps"), steps},
                                {QStringLiteral("deadband"), json(range.deadband)},
                                {QStringLiteral("no_motion"), range.noMotion},
                                {QStringLiteral("limit"), json(range.limit)},
                                {QStringLiteral("limit_setpoint"), json(range.limitSetpoint)},
                                {QStringLiteral("hysteresis"), json(range.hysteresis)},
                                {QStringLiteral("hysteresis_points"), hysteresis}});
    }
    return list;
}
