/*
 * Renders the robust designs three ways: a tab-separated text report, the per-motor JSON array,
 * and the --schedule export as JSON or CSV. The helpers at the top turn notes, gains, margins and
 * predictions into cells or JSON values. When a sample period in ms is given, times are scaled by
 * it; otherwise they stay in samples. Text and JSON both walk each motor's controllers in order,
 * showing the joint design per level, each level's own SIMC design on every level's model, and the
 * schedule. The schedule's zones index motor.scheduled to reach step numbers and levels, and worst
 * folds each zone's checks into one row of margins for all three outputs.
 */
#include "cli/RobustReport.h"

#include "appcore/NumberFormat.h"
#include "appcore/TuningTexts.h"
#include "cli/Report.h"
#include "cli/ReportModel.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <array>
#include <numbers>

namespace {

// Stable identifiers for the JSON and for the text's not-found line; a value outside the listed
// enumerators gives an empty id.
const char *noteId(RobustNote note)
{
    switch (note) {
    case RobustNote::NoModel:
        return "no_model";
    case RobustNote::NoGain:
        return "no_gain";
    case RobustNote::MixedSigns:
        return "mixed_signs";
    case RobustNote::NoPhaseCrossover:
        return "no_phase_crossover";
    case RobustNote::BadTarget:
        return "bad_target";
    case RobustNote::OutsideRange:
        return "outside_range";
    case RobustNote::NotMet:
        return "not_met";
    }
    return "";
}

// Any controller other than PI is shown as PID; controllerKey does the same in lower case for JSON
// and CSV.
QString controllerName(ControllerType controller)
{
    return controller == ControllerType::PI ? QStringLiteral("PI") : QStringLiteral("PID");
}

QString controllerKey(ControllerType controller)
{
    return controller == ControllerType::PI ? QStringLiteral("pi") : QStringLiteral("pid");
}

// An absent value prints as NumberFormat::Missing, so the columns keep their place.
QString optionalNumber(std::optional<double> value, int decimals)
{
    return value ? NumberFormat::fixed(*value, decimals) : NumberFormat::Missing;
}

QJsonValue optionalJson(std::optional<double> value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

// Phase margin from radians to degrees, e.g. 0.785 rad gives about 45.0; an absent margin stays
// absent.
std::optional<double> degrees(const LoopMargins &margins)
{
    if (!margins.phaseMargin)
        return std::nullopt;
    return *margins.phaseMargin * 180.0 / std::numbers::pi;
}

QString gainsText(const PidGains &gains, std::optional<double> periodMs)
{
    //: a controller's gains; Ti and Td in ms with the sample period, else in samples
    return QCoreApplication::translate("Cli", "Kp %1, Ti %2, Td %3")
        .arg(NumberFormat::fixed(gains.kp, 4), NumberFormat::modelTime(gains.ti, periodMs).text(),
             NumberFormat::modelTime(gains.td, periodMs).text());
}

// Ti and Td are in ms when a period is given, else in samples; ki is kp over Ti in the same unit.
// For example, kp 2 and Ti 10 samples at 5 ms give ti 50 and ki 0.04.
QJsonObject gainsJson(const PidGains &gains, std::optional<double> periodMs)
{
    const double scale = periodMs.value_or(1.0);
    return {{QStringLiteral("kp"), gains.kp},
            {QStringLiteral("ti"), gains.ti * scale},
            {QStringLiteral("td"), gains.td * scale},
            {QStringLiteral("ki"), gains.kp / (gains.ti * scale)}};
}

QString marginCells(const LoopMargins &margins)
{
    // An unstable loop has no margins to show: the word fills the Ms column and two tabs leave PM
    // and GM empty, so the row still has three cells.
    if (!margins.stable)
        return QCoreApplication::translate("Cli", "nestabilní") + QStringLiteral("\t\t");
    return QStringLiteral("%1\t%2\t%3")
        .arg(NumberFormat::fixed(margins.maxSensitivity, 2), optionalNumber(degrees(margins), 1),
             optionalNumber(margins.gainMargin, 2));
}

QJsonObject marginsJson(const LoopMargins &margins)
{
    // Ms is null for an unstable loop; PM and GM are null when absent.
    return {{QStringLiteral("stable"), margins.stable},
            {QStringLiteral("ms"), margins.stable ? QJsonValue(margins.maxSensitivity) : QJsonValue()},
            {QStringLiteral("pm_deg"), optionalJson(degrees(margins))},
            {QStringLiteral("gm"), optionalJson(margins.gainMargin)}};
}

QJsonArray notesJson(const std::vector<RobustNote> &notes)
{
    QJsonArray list;
    for (RobustNote note : notes)
        list.append(QLatin1String(noteId(note)));
    return list;
}

// The worst of a zone's loops: the largest Ms, the smallest margins; unstable if one is.
LoopMargins worst(const RobustDesign &design)
{
    // Starts from a default LoopMargins. Each check ANDs its stability in, raises Ms to the
    // largest, and lowers PM and GM to the smallest present. A margin absent on every check stays
    // absent, and one check carrying it is enough to set it.
    LoopMargins result;
    for (const RobustCheck &check : design.checks) {
        const LoopMargins &m = check.margins;
        result.stable = result.stable && m.stable;
        result.maxSensitivity = std::max(result.maxSensitivity, m.maxSensitivity);
        if (m.phaseMargin && (!result.phaseMargin || *m.phaseMargin < *result.phaseMargin))
            result.phaseMargin = m.phaseMargin;
        if (m.gainMargin && (!result.gainMargin || *m.gainMargin < *result.gainMargin))
            result.gainMargin = m.gainMargin;
    }
    return result;
}

} // namespace

namespace {

// An empty list for zones that zonePredictions has no entry for, so the row lookups always have a
// list to bind a reference to.
const std::vector<TuningEvaluation> NoRows;

// The schedule's level indices map through this list to step numbers.
const std::vector<std::size_t> &scheduleSteps(const MotorRobust &motor)
{
    return motor.scheduled;
}

// The four tuning-row columns shown for each predicted step, in header and cell order.
constexpr std::array PredictedColumns{TuningTexts::Overshoot, TuningTexts::Settling, TuningTexts::Iae,
                                      TuningTexts::Notes};

// The tuning rows' headers of the predicted step, to end a table's heading line.
QString predictedHeader()
{
    QString text;
    for (TuningTexts::Column column : PredictedColumns)
        text += QLatin1Char('\t') + TuningTexts::header(column);
    return text + QLatin1Char('\n');
}

// Row i's predicted step as a tuning row's cells, to end its line; "–" for each without a row.
QString predictedCells(const std::vector<TuningEvaluation> &rows, std::size_t i, std::optional<double> periodMs)
{
    QString text;
    for (TuningTexts::Column column : PredictedColumns) {
        // Rows may be fewer than the table's lines. Past them, each cell is the Missing mark,
        // except Notes, which is left empty.
        const bool cell = i < rows.size();
        text += QLatin1Char('\t')
              + (cell                           ? TuningTexts::cell(rows[i], column, periodMs)
                 : column == TuningTexts::Notes ? QString()
                                                : NumberFormat::Missing);
    }
    return text + QLatin1Char('\n');
}

QString jointText(const MotorRobust &motor, const ControllerDesigns &c, std::optional<double> periodMs)
{
    const RobustDesign &joint = c.designs.joint;
    QString text;
    // Without joint gains, the note ids say why, and no per-step table follows.
    if (!joint.gains) {
        QStringList ids;
        for (RobustNote note : joint.notes)
            ids << QLatin1String(noteId(note));
        text += QCoreApplication::translate("Cli", "Společný regulátor: nenalezen (%1)\n")
                    .arg(ids.join(QStringLiteral(", ")));
        return text;
    }
    // The joint integral gain is divided by the period in ms when one is given and printed as is
    // otherwise.
    text += QCoreApplication::translate("Cli", "Společný regulátor: %1, ki %2 — %3\n")
                .arg(gainsText(*joint.gains, periodMs),
                     NumberFormat::significant(joint.integralGain / periodMs.value_or(1.0)).text(),
                     joint.meetsTarget() ? QCoreApplication::translate("Cli", "Ms v cíli na každém kroku")
                                         : QCoreApplication::translate("Cli", "Ms nad cílem"));
    text += QCoreApplication::translate("Cli", "krok\tžádaná\tMs\tPM °\tGM") + predictedHeader();
    // One line per level, stopping at the shorter of the levels and the joint checks; check i and
    // prediction i belong to motor.levels[i].
    for (std::size_t i = 0; i < motor.levels.size() && i < joint.checks.size(); ++i) {
        const LevelModel &level = motor.levels[i].level;
        text += QStringLiteral("%1\t%2→%3\t%4")
                    .arg(motor.levels[i].step)
                    .arg(NumberFormat::fixed(level.from, 0), NumberFormat::fixed(level.to, 0),
                         marginCells(joint.checks[i].margins));
        text += predictedCells(c.designs.predicted, i, periodMs);
    }
    return text;
}

QString crossText(const MotorRobust &motor, const ControllerDesigns &c, std::optional<double> periodMs)
{
    //: the heading of the table of each step's own SIMC design and its Ms on every step's model
    QString text = QCoreApplication::translate("Cli", "Vlastní SIMC kroku a jeho Ms na modelu kroku:\n");
    text += QCoreApplication::translate("Cli", "krok\tregulátor");
    // One column per level, headed by its step number, for that step's model.
    for (const RobustLevel &level : motor.levels)
        text += QStringLiteral("\t%1").arg(level.step);
    text += QLatin1Char('\n');
    for (std::size_t i = 0; i < motor.levels.size(); ++i) {
        // Row i is level i's own design; its loops give one Ms cell per level model, or the
        // unstable word.
        const OwnDesign &own = c.designs.own[i];
        text += QStringLiteral("%1\t%2")
                    .arg(motor.levels[i].step)
                    .arg(own.gains ? gainsText(*own.gains, periodMs) : NumberFormat::Missing);
        for (const CrossLoop &loop : own.loops)
            text += QLatin1Char('\t')
                  + (loop.stable ? NumberFormat::fixed(loop.maxSensitivity, 2)
                                 : QCoreApplication::translate("Cli", "nestabilní"));
        text += QLatin1Char('\n');
    }
    return text;
}

QString scheduleText(const MotorRobust &motor, const ControllerDesigns &c, std::optional<double> periodMs)
{
    // steps is in set-point order; zone.first and zone.last index it and schedule.levels alike.
    const std::vector<std::size_t> &steps = scheduleSteps(motor);
    const GainSchedule &schedule = c.schedule;
    QString text = QCoreApplication::translate("Cli", "Rozvrh zesílení:\n");
    text += QCoreApplication::translate("Cli", "zóna\tžádaná\tkroky\tregulátor\tMs\tPM °\tGM\n");
    for (std::size_t z = 0; z < schedule.zones.size(); ++z) {
        const ScheduleZone &zone = schedule.zones[z];
        QStringList numbers;
        // A zone lists every step it covers: indices 0 to 1 with scheduled 2, 1 print 2,1.
        for (std::size_t i = zone.first; i <= zone.last; ++i)
            numbers << QString::number(steps[i]);
        // The set-point span runs from the zone's first level to its last. Without gains, the
        // gains and margin cells show the Missing mark instead.
        text += QStringLiteral("%1\t%2–%3\t%4\t%5\t%6\n")
                    .arg(z + 1)
                    .arg(NumberFormat::fixed(schedule.levels[zone.first].setPoint, 0),
                         NumberFormat::fixed(schedule.levels[zone.last].setPoint, 0), numbers.join(QLatin1Char(',')),
                         zone.design.gains ? gainsText(*zone.design.gains, periodMs) : NumberFormat::Missing,
                         zone.design.gains ? marginCells(worst(zone.design)) : NumberFormat::Missing);
    }
    //: the heading of each zone's controller predicted on the steps of its zone
    text += QCoreApplication::translate("Cli", "Regulátor zóny na jejích krocích:\n");
    text += QCoreApplication::translate("Cli", "zóna\tkrok\tžádaná") + predictedHeader();
    for (std::size_t z = 0; z < schedule.zones.size(); ++z) {
        const ScheduleZone &zone = schedule.zones[z];
        // Predictions are indexed from the zone's start, i − zone.first, as zonePredictions built
        // them; a zone without a list gets Missing cells.
        const std::vector<TuningEvaluation> &rows = z < c.zonePredictions.size() ? c.zonePredictions[z] : NoRows;
        for (std::size_t i = zone.first; i <= zone.last; ++i) {
            const LevelModel &level = motor.level(steps[i]).level;
            text += QStringLiteral("%1\t%2\t%3→%4")
                        .arg(z + 1)
                        .arg(steps[i])
                        .arg(NumberFormat::fixed(level.from, 0), NumberFormat::fixed(level.to, 0));
            text += predictedCells(rows, i - zone.first, periodMs);
        }
    }
    // Threshold t lies between zones t+1 and t+2. Rising above riseAbove enters the upper zone,
    // and falling below fallBelow returns to the lower one.
    for (std::size_t t = 0; t < schedule.thresholds.size(); ++t) {
        const ScheduleThreshold &threshold = schedule.thresholds[t];
        text += QCoreApplication::translate("Cli", "Zóna %1 → %2 nad %3, zpět pod %4 (práh %5)\n")
                    .arg(t + 1)
                    .arg(t + 2)
                    .arg(NumberFormat::fixed(threshold.riseAbove, 1), NumberFormat::fixed(threshold.fallBelow, 1),
                         NumberFormat::fixed(threshold.setPoint, 1));
    }
    return text;
}

} // namespace

QString robustText(const std::vector<MotorRobust> &motors, const RobustRequest &request, std::optional<double> periodMs)
{
    QString text;
    for (const MotorRobust &motor : motors) {
        for (const ControllerDesigns &c : motor.controllers) {
            //: the heading of the robust design of one motor and controller
            text += QCoreApplication::translate("Cli", "\nJeden regulátor pro všechny kroky, %1, %2, Ms ≤ %3\n")
                        .arg(ReportModel::motorName(motor.motor), controllerName(c.controller),
                             NumberFormat::fixed(request.maxSensitivity, 2));
            // Steps without a model are named in each controller's block, so every block reads on
            // its own.
            if (!motor.skipped.empty()) {
                QStringList numbers;
                for (std::size_t step : motor.skipped)
                    numbers << QString::number(step);
                text += QCoreApplication::translate("Cli", "Kroky bez modelu vynechány: %1\n")
                            .arg(numbers.join(QStringLiteral(", ")));
            }
            text += jointText(motor, c, periodMs) + crossText(motor, c, periodMs);
            // One zone is the joint design again: the schedule says something only with more.
            if (!c.designs.joint.meetsTarget() || c.schedule.zones.size() > 1)
                text += scheduleText(motor, c, periodMs);
        }
    }
    return text;
}

namespace {

// Times scale by the period in ms or stay in samples; the natural frequency is divided by it
// instead, being per unit time. Kinds other than first and second order get only gain and dead
// time.
QJsonObject modelJson(const RobustLevel &level, std::optional<double> periodMs)
{
    const double scale = periodMs.value_or(1.0);
    const ProcessModel &model = level.model;
    QJsonObject object{{QStringLiteral("step"), static_cast<int>(level.step)},
                       {QStringLiteral("from"), level.level.from},
                       {QStringLiteral("to"), level.level.to},
                       {QStringLiteral("branch"),
                        level.level.branch == SweepBranch::Up ? QStringLiteral("up") : QStringLiteral("down")},
                       {QStringLiteral("model"), ReportModel::modelCode(model.kind)},
                       {QStringLiteral("gain_per_count"), model.gain},
                       {QStringLiteral("dead_time"), model.deadTime * scale}};
    if (model.kind == ProcessModel::Kind::SecondOrder) {
        object[QStringLiteral("zeta")] = model.damping;
        object[QStringLiteral("wn")] = model.naturalFrequency / scale;
    } else if (model.kind == ProcessModel::Kind::FirstOrder) {
        object[QStringLiteral("time_constant")] = model.timeConstant * scale;
    }
    return object;
}

// A level's predicted step, as a tuning row's "predicted" and "notes"; null and none without it.
void addPrediction(QJsonObject &object, const std::vector<TuningEvaluation> &rows, std::size_t i,
                   std::optional<double> periodMs)
{
    const bool row = i < rows.size();
    // Without a row, predicted is null and notes is an empty list, so every level object has both
    // keys.
    object[QStringLiteral("predicted")] = row ? predictedJson(rows[i], periodMs.value_or(1.0)) : QJsonValue();
    object[QStringLiteral("notes")] = row ? tuningNotesJson(rows[i]) : QJsonArray();
}

QJsonObject scheduleJson(const MotorRobust &motor, const ControllerDesigns &c, std::optional<double> periodMs)
{
    const std::vector<std::size_t> &steps = scheduleSteps(motor);
    QJsonArray zones;
    for (std::size_t z = 0; z < c.schedule.zones.size(); ++z) {
        const ScheduleZone &zone = c.schedule.zones[z];
        const std::vector<TuningEvaluation> &rows = z < c.zonePredictions.size() ? c.zonePredictions[z] : NoRows;
        // numbers lists the zone's step numbers; predicted pairs each of them with its prediction,
        // indexed from the zone's start.
        QJsonArray numbers, predicted;
        for (std::size_t i = zone.first; i <= zone.last; ++i) {
            numbers.append(static_cast<int>(steps[i]));
            QJsonObject level{{QStringLiteral("step"), static_cast<int>(steps[i])}};
            addPrediction(level, rows, i - zone.first, periodMs);
            predicted.append(level);
        }
        QJsonObject object{{QStringLiteral("from_setpoint"), c.schedule.levels[zone.first].setPoint},
                           {QStringLiteral("to_setpoint"), c.schedule.levels[zone.last].setPoint},
                           {QStringLiteral("steps"), numbers},
                           {QStringLiteral("levels"), predicted},
                           {QStringLiteral("met"), zone.design.meetsTarget()},
                           {QStringLiteral("notes"), notesJson(zone.design.notes)}};
        // Gains and worst margins are null for a zone whose design found no gains; met and notes
        // are always written.
        object[QStringLiteral("gains")] = zone.design.gains ? QJsonValue(gainsJson(*zone.design.gains, periodMs))
                                                            : QJsonValue();
        object[QStringLiteral("worst")] = zone.design.gains ? QJsonValue(marginsJson(worst(zone.design)))
                                                            : QJsonValue();
        zones.append(object);
    }
    QJsonArray thresholds;
    for (const ScheduleThreshold &t : c.schedule.thresholds)
        thresholds.append(QJsonObject{{QStringLiteral("setpoint"), t.setPoint},
                                      {QStringLiteral("rise_above"), t.riseAbove},
                                      {QStringLiteral("fall_below"), t.fallBelow}});
    // Motor and controller let each object stand alone in the --schedule file; designJson strips
    // them where the object nests under its motor and controller.
    return {{QStringLiteral("motor"), QString(QLatin1Char(motorLetter(motor.motor)))},
            {QStringLiteral("controller"), controllerKey(c.controller)},
            {QStringLiteral("zones"), zones},
            {QStringLiteral("thresholds"), thresholds}};
}

QJsonObject designJson(const MotorRobust &motor, const ControllerDesigns &c, std::optional<double> periodMs)
{
    const RobustDesign &joint = c.designs.joint;
    QJsonArray levels;
    // Joint check i belongs to motor.levels[i]: its margins, step number and prediction go on one
    // object.
    for (std::size_t i = 0; i < joint.checks.size(); ++i) {
        QJsonObject object = marginsJson(joint.checks[i].margins);
        object[QStringLiteral("step")] = static_cast<int>(motor.levels[i].step);
        addPrediction(object, c.designs.predicted, i, periodMs);
        levels.append(object);
    }
    QJsonArray own;
    for (std::size_t i = 0; i < c.designs.own.size(); ++i) {
        QJsonArray cross;
        for (const CrossLoop &loop : c.designs.own[i].loops)
            cross.append(loop.stable ? QJsonValue(loop.maxSensitivity) : QJsonValue());
        const auto &gains = c.designs.own[i].gains;
        own.append(
            QJsonObject{{QStringLiteral("step"), static_cast<int>(motor.levels[i].step)},
                        {QStringLiteral("gains"), gains ? QJsonValue(gainsJson(*gains, periodMs)) : QJsonValue()},
                        {QStringLiteral("cross_ms"), cross}});
    }
    QJsonObject schedule = scheduleJson(motor, c, periodMs);
    schedule.remove(QStringLiteral("motor"));
    schedule.remove(QStringLiteral("controller"));
    return {{QStringLiteral("controller"), controllerKey(c.controller)},
            {QStringLiteral("met"), joint.meetsTarget()},
            {QStringLiteral("gains"), joint.gains ? QJsonValue(gainsJson(*joint.gains, periodMs)) : QJsonValue()},
            {QStringLiteral("notes"), notesJson(joint.notes)},
            {QStringLiteral("levels"), levels},
            {QStringLiteral("own_simc"), own},
            {QStringLiteral("schedule"), schedule}};
}

} // namespace

QJsonArray robustJson(const std::vector<MotorRobust> &motors, const RobustRequest &request,
                      std::optional<double> periodMs)
{
    QJsonArray list;
    for (const MotorRobust &motor : motors) {
        QJsonArray levels, skipped, designs;
        for (const RobustLevel &level : motor.levels)
            levels.append(modelJson(level, periodMs));
        for (std::size_t step : motor.skipped)
            skipped.append(static_cast<int>(step));
        for (const ControllerDesigns &c : motor.controllers)
            designs.append(designJson(motor, c, periodMs));
        // controller_period is the request's period in samples times the sample period in ms, e.g.
        // 2 samples at 5 ms gives 10; without a period it stays in samples.
        list.append(QJsonObject{{QStringLiteral("motor"), QString(QLatin1Char(motorLetter(motor.motor)))},
                                {QStringLiteral("target_ms"), request.maxSensitivity},
                                {QStringLiteral("controller_period"), request.period * periodMs.value_or(1.0)},
                                {QStringLiteral("levels"), levels},
                                {QStringLiteral("skipped_steps"), skipped},
                                {QStringLiteral("designs"), designs}});
    }
    return list;
}

QByteArray scheduleExport(const std::vector<MotorRobust> &motors, std::optional<double> periodMs, bool json)
{
    if (json) {
        // JSON holds every motor's and controller's scheduleJson, under a time unit that says how
        // ti, td and ki were scaled.
        QJsonArray list;
        for (const MotorRobust &motor : motors) {
            for (const ControllerDesigns &c : motor.controllers)
                list.append(scheduleJson(motor, c, periodMs));
        }
        const QJsonObject document{
            {QStringLiteral("time_unit"), periodMs ? QStringLiteral("ms") : QStringLiteral("samples")},
            {QStringLiteral("schedules"), list}};
        return QJsonDocument(document).toJson();
    }
    // Machine-read: the C locale's shortest exact digits, one zone a row, the switch into it from below and back.
    QByteArray csv = "motor,controller,zone,from_setpoint,to_setpoint,kp,ti,td,ki,ms,pm_deg,gm,rise_above,fall_below\n";
    // Absent values become empty cells; present ones go through QByteArray::number, which does not
    // follow the locale.
    const auto cell = [](std::optional<double> value) {
        return value ? QByteArray::number(*value, 'g', QLocale::FloatingPointShortest) : QByteArray();
    };
    for (const MotorRobust &motor : motors) {
        for (const ControllerDesigns &c : motor.controllers) {
            const GainSchedule &s = c.schedule;
            for (std::size_t z = 0; z < s.zones.size(); ++z) {
                const RobustDesign &design = s.zones[z].design;
                // Times scale as in gainsJson, so ki is per ms when a period is given.
                const double scale = periodMs.value_or(1.0);
                // One row of worst margins per zone; Ms stays empty when any loop is unstable or
                // when there are no gains.
                const LoopMargins margins = worst(design);
                const bool gains = design.gains.has_value();
                // The first zone has nothing below it. The zone in row z+1 takes thresholds[z −
                // 1], the switch into it from the zone beneath and back.
                const bool below = z > 0;
                csv += QByteArray(1, motorLetter(motor.motor)) + ',' + controllerKey(c.controller).toLatin1() + ','
                     + QByteArray::number(z + 1) + ',' + cell(s.levels[s.zones[z].first].setPoint) + ','
                     + cell(s.levels[s.zones[z].last].setPoint) + ','
                     + cell(gains ? std::optional(design.gains->kp) : std::nullopt) + ','
                     + cell(gains ? std::optional(design.gains->ti * scale) : std::nullopt) + ','
                     + cell(gains ? std::optional(design.gains->td * scale) : std::nullopt) + ','
                     + cell(gains ? std::optional(design.gains->kp / (design.gains->ti * scale)) : std::nullopt) + ','
                     + cell(gains && margins.stable ? std::optional(margins.maxSensitivity) : std::nullopt) + ','
                     + cell(gains ? degrees(margins) : std::nullopt) + ','
                     + cell(gains ? margins.gainMargin : std::nullopt) + ','
                     + cell(below ? std::optional(s.thresholds[z - 1].riseAbove) : std::nullopt) + ','
                     + cell(below ? std::optional(s.thresholds[z - 1].fallBelow) : std::nullopt) + '\n';
            }
        }
    }
    return csv;
}
