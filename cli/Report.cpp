#include "cli/Report.h"

#include "appcore/IdentificationTexts.h"
#include "appcore/MeasurementFileName.h"
#include "appcore/MeasurementTexts.h"
#include "appcore/NumberFormat.h"
#include "appcore/TuningTexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

QString motorName(Motor motor)
{
    return motor == Motor::A ? QStringLiteral("A") : QStringLiteral("B");
}

TuningTexts::Column tuningColumn(Quantity quantity)
{
    switch (quantity) {
    case Quantity::Ti:
        return TuningTexts::Ti;
    case Quantity::Td:
        return TuningTexts::Td;
    case Quantity::MaxSensitivity:
        return TuningTexts::Ms;
    case Quantity::GainMargin:
        return TuningTexts::GainMargin;
    case Quantity::PhaseMargin:
        return TuningTexts::PhaseMargin;
    default:
        return TuningTexts::Kp;
    }
}

// A value as the window shows it: the read-out's times for the step's figures, the
// identification's for the model's, the tuning window's for a tuning row's; times in ms with the
// period.
NumberFormat::Shown shown(const MeasuredValues &values, Motor motor, Quantity quantity, std::optional<double> periodMs)
{
    using Unit = NumberFormat::Unit;
    if (isTuningQuantity(quantity)) {
        const auto &rows = values.tunings(motor);
        if (!rows || rows->empty())
            return {std::numeric_limits<double>::quiet_NaN(), 0, Unit::None};
        return TuningTexts::shown(rows->front(), tuningColumn(quantity), periodMs);
    }
    const std::optional<double> value = values.value(motor, quantity);
    const double v = value ? *value : std::numeric_limits<double>::quiet_NaN();
    switch (quantityInfo(quantity).unit) {
    case QuantityInfo::Unit::Time:
        if (quantity == Quantity::Rise || quantity == Quantity::Settling)
            return periodMs ? NumberFormat::milliseconds(v) : NumberFormat::time(v, std::nullopt);
        return periodMs ? NumberFormat::modelMilliseconds(v) : NumberFormat::modelTime(v, std::nullopt);
    case QuantityInfo::Unit::Percent:
        return NumberFormat::percent(v);
    case QuantityInfo::Unit::Ratio:
        return {v, 3, Unit::None};
    case QuantityInfo::Unit::Degrees:
        return {v, 1, Unit::Degrees};
    case QuantityInfo::Unit::PerTime:
        // Per ms the values are small: four decimals, as the limits on them are written.
        return periodMs ? NumberFormat::significant(v, Unit::RadiansPerMs, 4)
                        : NumberFormat::significant(v, Unit::RadiansPerSample);
    case QuantityInfo::Unit::Counts:
        if (quantity == Quantity::Rms)
            return {v, 2, Unit::None};
        // Per set-point count, as the identification window gives it, when the step is known.
        if (quantity == Quantity::Gain)
            return NumberFormat::significant(v, Unit::None, values.inputStep(motor) ? 2 : 0);
        return NumberFormat::level(v);
    }
    return {v, 0, Unit::None};
}

// The value of a verdict's line: as the table gives it where that rounding tells the verdict
// too, else with the digits that tell it ("5,325 vz." against "rise<=5.3", not "5,3 vz.").
QString verdictValue(const NumberFormat::Shown &value, const Expectation &expectation, bool verdict)
{
    const auto tells = [&](const NumberFormat::Shown &shown) {
        return expectation.holdsFor(shown.rounded()) == verdict;
    };
    // A gain margin whose phase never reaches -180 degrees, as the tuning window writes it.
    if (std::isinf(value.value) && value.value > 0.0)
        return QStringLiteral("∞");
    if (!std::isfinite(value.value) || tells(value))
        return value.text();
    // Six significant digits say it in all but the closest calls; a double has no more than 17.
    for (int digits = 6; digits <= 17; ++digits) {
        const NumberFormat::Shown precise = value.precise(digits);
        if (tells(precise))
            return precise.text();
    }
    return value.precise(17).text();
}

// Rows of cells as columns, each padded to its widest cell.
QString columns(const QList<QStringList> &rows)
{
    QList<int> widths;
    for (const QStringList &row : rows) {
        for (int i = 0; i < row.size(); ++i) {
            if (widths.size() <= i)
                widths << 0;
            widths[i] = std::max(widths[i], static_cast<int>(row[i].size()));
        }
    }
    QString text;
    for (const QStringList &row : rows) {
        QString line;
        for (int i = 0; i < row.size(); ++i)
            line += row[i].leftJustified(widths[i] + 2);
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        text += line + QLatin1Char('\n');
    }
    return text;
}

QString noteCode(IdentificationNote note)
{
    return IdentificationTexts::noteId(note);
}

QString methodCode(IdentificationMethod method)
{
    switch (method) {
    case IdentificationMethod::FirstOrderFit:
        return QStringLiteral("first_order_fit");
    case IdentificationMethod::SecondOrderFit:
        return QStringLiteral("second_order_fit");
    case IdentificationMethod::Smith:
        return QStringLiteral("smith");
    case IdentificationMethod::SundaresanKrishnaswamy:
        return QStringLiteral("sundaresan_krishnaswamy");
    case IdentificationMethod::Broida:
        return QStringLiteral("broida");
    case IdentificationMethod::Kupfmuller:
        return QStringLiteral("kupfmuller");
    case IdentificationMethod::Strejc:
        return QStringLiteral("strejc");
    case IdentificationMethod::OvershootPeak:
        return QStringLiteral("overshoot_peak");
    }
    return {};
}

QJsonValue number(std::optional<double> value)
{
    return value && std::isfinite(*value) ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue modelCode(std::optional<ProcessModel::Kind> kind)
{
    if (!kind)
        return QJsonValue(QJsonValue::Null);
    if (*kind == ProcessModel::Kind::Integrating)
        return QStringLiteral("integrating");
    return *kind == ProcessModel::Kind::FirstOrder ? QStringLiteral("first_order") : QStringLiteral("second_order");
}

QString tuningNoteCode(TuningNote note)
{
    switch (note) {
    case TuningNote::NoModel:
        return QStringLiteral("no_model");
    case TuningNote::NoDeadTime:
        return QStringLiteral("no_dead_time");
    case TuningNote::NoGain:
        return QStringLiteral("no_gain");
    case TuningNote::OutsideRange:
        return QStringLiteral("outside_range");
    case TuningNote::OvershootingPlant:
        return QStringLiteral("overshooting_plant");
    case TuningNote::BadClosedLoopTime:
        return QStringLiteral("bad_closed_loop_time");
    }
    return {};
}

QString predictionNoteCode(PredictionNote note)
{
    switch (note) {
    case PredictionNote::Unsettled:
        return QStringLiteral("unsettled");
    case PredictionNote::LoadUnsettled:
        return QStringLiteral("load_unsettled");
    }
    return {};
}

// One tuning row, times in the document's time unit (frequencies per it), gains as the rule gave
// them: per set-point count where the input step is known. Null where a value does not exist.
QJsonObject tuningRow(const TuningEvaluation &row, std::optional<double> periodMs)
{
    const double scale = periodMs.value_or(1.0);
    const std::optional<PidGains> &gains = row.tuning.gains;
    const bool pid = row.tuning.controller == ControllerType::PID;
    const auto gain = [&](auto value) { return gains ? number(value(*gains)) : QJsonValue(QJsonValue::Null); };
    const auto derivative = [&](auto value) {
        return gains && pid ? number(value(*gains)) : QJsonValue(QJsonValue::Null);
    };

    QJsonObject object;
    object[QStringLiteral("rule")] = QString::fromLatin1(tuningRuleKey(row.tuning.rule));
    object[QStringLiteral("controller")] = pid ? QStringLiteral("PID") : QStringLiteral("PI");
    object[QStringLiteral("model")] = modelCode(row.tuning.modelKind);
    object[QStringLiteral("Kp")] = gain([](const PidGains &g) { return g.kp; });
    object[QStringLiteral("Ti")] = gain([&](const PidGains &g) { return g.ti * scale; });
    object[QStringLiteral("Td")] = derivative([&](const PidGains &g) { return g.td * scale; });
    object[QStringLiteral("Ki")] =
        gain([&](const PidGains &g) { return g.ti > 0.0 ? std::optional(g.kp / (g.ti * scale)) : std::nullopt; });
    object[QStringLiteral("Kd")] = derivative([&](const PidGains &g) { return g.kp * g.td * scale; });
    object[QStringLiteral("N")] = derivative([](const PidGains &) { return tuning::DerivativeFilter; });

    if (const auto &d = row.discrete) {
        object[QStringLiteral("discrete")] = QJsonObject{
            {QStringLiteral("h"), number(d->period * scale)},
            {QStringLiteral("ad"), number(d->ad)},
            {QStringLiteral("bd"), number(d->bd)},
            {QStringLiteral("ki_h"), number(d->kiH)},
        };
    } else {
        object[QStringLiteral("discrete")] = QJsonValue(QJsonValue::Null);
    }

    const auto scaled = [](std::optional<double> value, double factor) {
        return value ? std::optional(*value * factor) : std::nullopt;
    };
    if (const auto &m = row.margins) {
        object[QStringLiteral("margins")] = QJsonObject{
            // null also where the phase never reaches -180 degrees: a margin without end.
            {QStringLiteral("gain"), number(m->gainMargin)},
            {QStringLiteral("phase_deg"), number(scaled(m->phaseMargin, 180.0 / std::numbers::pi))},
            {QStringLiteral("max_sensitivity"), number(m->maxSensitivity)},
            {QStringLiteral("delay"), number(scaled(m->delayMargin, scale))},
            {QStringLiteral("crossover"), number(scaled(m->crossover, 1.0 / scale))},
        };
    } else {
        object[QStringLiteral("margins")] = QJsonValue(QJsonValue::Null);
    }

    if (const auto &p = row.prediction) {
        const auto &shape = p->shape;
        object[QStringLiteral("predicted")] = QJsonObject{
            {QStringLiteral("overshoot"), number(shape ? std::optional(shape->overshoot) : std::nullopt)},
            {QStringLiteral("rise"), number(shape ? std::optional(shape->riseTime * scale) : std::nullopt)},
            {QStringLiteral("settling"), number(shape ? std::optional(shape->settlingTime * scale) : std::nullopt)},
            {QStringLiteral("iae"), number(p->iae * scale)},
            {QStringLiteral("output_peak"), number(p->outputPeak)},
            {QStringLiteral("load_peak"), number(p->loadPeak)},
            {QStringLiteral("load_iae"), number(p->loadIae * scale)},
        };
    } else {
        object[QStringLiteral("predicted")] = QJsonValue(QJsonValue::Null);
    }

    QJsonArray notes;
    for (TuningNote note : row.tuning.notes)
        notes.append(tuningNoteCode(note));
    if (row.prediction) {
        for (PredictionNote note : row.prediction->notes)
            notes.append(predictionNoteCode(note));
        if (row.prediction->saturated)
            notes.append(QStringLiteral("saturated"));
    }
    object[QStringLiteral("notes")] = notes;
    return object;
}

} // namespace

JudgedMeasurement judge(const Measurement &measurement, const QList<Expectation> &expectations,
                        std::optional<double> periodMs, const std::optional<TuningRequest> &tuning)
{
    JudgedMeasurement judged{measurement, MeasuredValues(measurement, periodMs, tuning), {}};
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
        text += QCoreApplication::translate("Report", "%1: A %2, B %3, %4, %5 dvojic\n")
                    .arg(QString::fromStdString(measurement.source()))
                    .arg(trigger->setpoints.a)
                    .arg(trigger->setpoints.b)
                    .arg(QLocale().toString(MeasurementFileName::triggerTime(*trigger), QLocale::ShortFormat))
                    .arg(measurement.pairs().size());
    } else {
        text += QCoreApplication::translate("Report", "%1: %2 dvojic\n")
                    .arg(QString::fromStdString(measurement.source()))
                    .arg(measurement.pairs().size());
    }

    // The read-out's table, then the model's.
    QList<QStringList> figures;
    QStringList header{QString()};
    for (int column = 0; column < MeasurementTexts::ColumnCount; ++column)
        header << MeasurementTexts::header(static_cast<MeasurementTexts::Column>(column));
    figures << header;
    const Quantity columnsShown[] = {Quantity::Initial, Quantity::Final, Quantity::Rise, Quantity::Overshoot,
                                     Quantity::Settling};
    QList<QStringList> models{{QString(), QCoreApplication::translate("Report", "Model"), QStringLiteral("K"),
                               QStringLiteral("T"), QStringLiteral("L"), QStringLiteral("ζ"), QStringLiteral("ωn"),
                               QStringLiteral("RMS")}};
    for (Motor motor : {Motor::A, Motor::B}) {
        const QString name = QCoreApplication::translate("Report", "Motor %1").arg(motorName(motor));
        QStringList row{name};
        // The read-out's own cells.
        for (Quantity quantity : columnsShown)
            row << shown(judged.values, motor, quantity, periodMs).text();
        figures << row;

        const auto &model = judged.values.identification(motor).model;
        QStringList modelRow{name, !model ? QStringLiteral("–")
                                   : model->kind == ProcessModel::Kind::FirstOrder
                                       ? QCoreApplication::translate("Report", "1. řád")
                                       : QCoreApplication::translate("Report", "2. řád")};
        for (Quantity quantity : {Quantity::Gain, Quantity::TimeConstant, Quantity::DeadTime, Quantity::Damping,
                                  Quantity::NaturalFrequency, Quantity::Rms})
            modelRow << shown(judged.values, motor, quantity, periodMs).text();
        models << modelRow;
    }
    text += columns(figures) + columns(models);

    // The tuning window's rows of each motor tuned, with its cells.
    QList<QStringList> tunings;
    for (Motor motor : {Motor::A, Motor::B}) {
        const auto &rows = judged.values.tunings(motor);
        if (!rows)
            continue;
        if (tunings.isEmpty()) {
            QStringList header{QString(), QCoreApplication::translate("Report", "Pravidlo"),
                               QCoreApplication::translate("Report", "Regulátor")};
            for (int column = 0; column < TuningTexts::ColumnCount; ++column)
                header << TuningTexts::header(static_cast<TuningTexts::Column>(column));
            tunings << header;
        }
        const QString name = QCoreApplication::translate("Report", "Motor %1").arg(motorName(motor));
        for (const TuningEvaluation &row : *rows) {
            QStringList cells{name, TuningTexts::ruleName(row.tuning.rule),
                              TuningTexts::controllerName(row.tuning.controller)};
            for (int column = 0; column < TuningTexts::ColumnCount; ++column)
                cells << TuningTexts::cell(row, static_cast<TuningTexts::Column>(column), periodMs);
            tunings << cells;
        }
    }
    text += columns(tunings);

    int widest = 0;
    for (const Expectation &expectation : expectations)
        widest = std::max(widest, static_cast<int>(expectation.text.size()));
    for (int i = 0; i < expectations.size(); ++i) {
        const Expectation &expectation = expectations[i];
        //: The verdict of an expectation that holds; scripts may look for it
        const QString verdict = judged.verdicts[i] ? QCoreApplication::translate("Report", "ok")
                                                   : QCoreApplication::translate("Report", "FAIL");
        text += QStringLiteral("%1  %2  %3\n")
                    .arg(expectation.text.leftJustified(widest), verdict.leftJustified(4),
                         verdictValue(shown(judged.values, expectation.motor, expectation.quantity, periodMs),
                                      expectation, judged.verdicts[i]));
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
            entry[QStringLiteral("start")] =
                MeasurementFileName::triggerTime(*trigger).toUTC().toString(Qt::ISODateWithMs);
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
            for (const QuantityInfo &info : Quantities) {
                if (info.quantity <= Quantity::Settling)
                    values[QLatin1String(info.name)] = number(judged.values.value(motor, info.quantity));
            }
            figures[motorName(motor)] = values;
        }
        entry[QStringLiteral("figures")] = figures;

        QJsonObject identification;
        const double scale = periodMs.value_or(1.0);
        const auto scaled = [&](std::optional<double> value, double factor) {
            return value ? std::optional<double>(*value * factor) : std::nullopt;
        };
        for (Motor motor : {Motor::A, Motor::B}) {
            const CurveIdentification &id = judged.values.identification(motor);
            QJsonObject curve;
            curve[QStringLiteral("model")] = modelCode(id.model ? std::optional(id.model->kind) : std::nullopt);
            curve[QStringLiteral("offset")] = number(id.model ? std::optional(id.model->initialValue) : std::nullopt);
            for (Quantity quantity : {Quantity::Gain, Quantity::TimeConstant, Quantity::DeadTime, Quantity::Damping,
                                      Quantity::NaturalFrequency, Quantity::Rms})
                curve[QLatin1String(quantityInfo(quantity).name)] = number(judged.values.value(motor, quantity));
            QJsonArray notes;
            for (IdentificationNote note : id.notes)
                notes.append(noteCode(note));
            curve[QStringLiteral("notes")] = notes;
            QJsonObject methods;
            for (IdentificationMethod method : AllIdentificationMethods) {
                const MethodValues &values = id[method];
                methods[methodCode(method)] = QJsonObject{
                    {QStringLiteral("K"),
                     number(scaled(values.gain, 1.0 / judged.values.inputStep(motor).value_or(1.0)))},
                    {QStringLiteral("T"), number(scaled(values.timeConstant, scale))},
                    {QStringLiteral("L"), number(scaled(values.deadTime, scale))},
                    {QStringLiteral("n"), number(values.order)},
                    {QStringLiteral("zeta"), number(values.damping)},
                    {QStringLiteral("wn"), number(scaled(values.naturalFrequency, 1.0 / scale))},
                    {QStringLiteral("rms"), number(values.rms)},
                };
            }
            curve[QStringLiteral("methods")] = methods;
            if (const auto &rows = judged.values.tunings(motor)) {
                QJsonArray tuning;
                for (const TuningEvaluation &row : *rows)
                    tuning.append(tuningRow(row, periodMs));
                curve[QStringLiteral("tuning")] = tuning;
            }
            identification[motorName(motor)] = curve;
        }
        entry[QStringLiteral("identification")] = identification;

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
    document[QStringLiteral("program")] = QStringLiteral("prechodovka-cli");
    document[QStringLiteral("version")] = QCoreApplication::applicationVersion();
    document[QStringLiteral("time_unit")] = periodMs ? QStringLiteral("ms") : QStringLiteral("samples");
    document[QStringLiteral("period_ms")] = number(periodMs);
    document[QStringLiteral("measurements")] = list;
    document[QStringLiteral("ok")] = passed;
    return document;
}
