#include "cli/Report.h"

#include "appcore/MeasurementFileName.h"
#include "appcore/TuningTexts.h"
#include "cli/ReportModel.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <cmath>
#include <numbers>

using namespace ReportModel;

namespace {

QJsonValue number(std::optional<double> value)
{
    return value && std::isfinite(*value) ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue discreteJson(const TuningEvaluation &row, double scale)
{
    const auto &d = row.discrete;
    if (!d)
        return QJsonValue(QJsonValue::Null);
    return QJsonObject{
        {QStringLiteral("h"), number(d->period * scale)},
        {QStringLiteral("ad"), number(d->ad)},
        {QStringLiteral("bd"), number(d->bd)},
        {QStringLiteral("ki_h"), number(d->kiH)},
    };
}

std::optional<double> scaled(std::optional<double> value, double factor)
{
    return value ? std::optional(*value * factor) : std::nullopt;
}

QJsonValue marginsJson(const TuningEvaluation &row, double scale)
{
    const auto &m = row.margins;
    if (!m)
        return QJsonValue(QJsonValue::Null);
    return QJsonObject{
        // null also where the phase never reaches -180 degrees: a margin without end.
        {QStringLiteral("gain"), number(m->gainMargin)},
        {QStringLiteral("phase_deg"), number(scaled(m->phaseMargin, 180.0 / std::numbers::pi))},
        {QStringLiteral("max_sensitivity"), number(row.maxSensitivity())},
        {QStringLiteral("delay"), number(scaled(row.delayMargin(), scale))},
        {QStringLiteral("crossover"), number(scaled(m->crossover, 1.0 / scale))},
    };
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
    object[QStringLiteral("rule")] = TuningTexts::ruleId(row.tuning.rule);
    object[QStringLiteral("controller")] = pid ? QStringLiteral("PID") : QStringLiteral("PI");
    object[QStringLiteral("model")] = modelCode(row.tuning.modelKind);
    object[QStringLiteral("Kp")] = gain([](const PidGains &g) { return g.kp; });
    object[QStringLiteral("Ti")] = gain([&](const PidGains &g) { return g.ti * scale; });
    object[QStringLiteral("Td")] = derivative([&](const PidGains &g) { return g.td * scale; });
    object[QStringLiteral("Ki")] =
        gain([&](const PidGains &g) { return g.ti > 0.0 ? std::optional(g.kp / (g.ti * scale)) : std::nullopt; });
    object[QStringLiteral("Kd")] = derivative([&](const PidGains &g) { return g.kp * g.td * scale; });
    object[QStringLiteral("N")] = derivative([](const PidGains &) { return tuning::DerivativeFilter; });
    object[QStringLiteral("discrete")] = discreteJson(row, scale);
    object[QStringLiteral("margins")] = marginsJson(row, scale);
    object[QStringLiteral("predicted")] = predictedJson(row, scale);
    object[QStringLiteral("notes")] = tuningNotesJson(row);
    return object;
}

QJsonObject figuresJson(const JudgedMeasurement &judged)
{
    QJsonObject figures;
    for (Motor motor : BothMotors) {
        QJsonObject values;
        for (const QuantityInfo &info : Quantities) {
            if (info.quantity <= Quantity::Settling)
                values[QLatin1String(info.name)] = number(judged.values.value(motor, info.quantity));
        }
        figures[motorName(motor)] = values;
    }
    return figures;
}

// Every method's values, times in the document's unit, gains per set-point count where known.
QJsonObject methodsJson(const JudgedMeasurement &judged, Motor motor, std::optional<double> periodMs)
{
    const double scale = periodMs.value_or(1.0);
    const CurveIdentification &id = judged.values.identification(motor);
    QJsonObject methods;
    for (IdentificationMethod method : AllIdentificationMethods) {
        const MethodValues &values = id[method];
        methods[methodCode(method)] = QJsonObject{
            {QStringLiteral("K"), number(scaled(values.gain, 1.0 / judged.values.inputStep(motor).value_or(1.0)))},
            {QStringLiteral("T"), number(scaled(values.timeConstant, scale))},
            {QStringLiteral("L"), number(scaled(values.deadTime, scale))},
            {QStringLiteral("n"), number(values.order)},
            {QStringLiteral("zeta"), number(values.damping)},
            {QStringLiteral("wn"), number(scaled(values.naturalFrequency, 1.0 / scale))},
            {QStringLiteral("rms"), number(values.rms)},
        };
    }
    return methods;
}

QJsonObject curveJson(const JudgedMeasurement &judged, Motor motor, std::optional<double> periodMs)
{
    const CurveIdentification &id = judged.values.identification(motor);
    QJsonObject curve;
    curve[QStringLiteral("model")] = modelCode(id.model ? std::optional(id.model->kind) : std::nullopt);
    curve[QStringLiteral("offset")] = number(id.model ? std::optional(id.model->initialValue) : std::nullopt);
    for (Quantity quantity : ModelColumns)
        curve[QLatin1String(quantityInfo(quantity).name)] = number(judged.values.value(motor, quantity));
    QJsonArray notes;
    for (IdentificationNote note : id.notes)
        notes.append(noteCode(note));
    curve[QStringLiteral("notes")] = notes;
    curve[QStringLiteral("methods")] = methodsJson(judged, motor, periodMs);
    if (const auto &rows = judged.values.tunings(motor)) {
        QJsonArray tuning;
        for (const TuningEvaluation &row : *rows)
            tuning.append(tuningRow(row, periodMs));
        curve[QStringLiteral("tuning")] = tuning;
    }
    return curve;
}

QJsonArray verdictsJson(const JudgedMeasurement &judged, const QList<Expectation> &expectations)
{
    QJsonArray verdicts;
    for (int i = 0; i < expectations.size(); ++i) {
        const Expectation &expectation = expectations[i];
        verdicts.append(QJsonObject{
            {QStringLiteral("expression"), expectation.text},
            {QStringLiteral("motor"), motorName(expectation.motor)},
            {QStringLiteral("quantity"), QString::fromLatin1(quantityInfo(expectation.quantity).name)},
            {QStringLiteral("value"), number(judged.judgedValues[i])},
            {QStringLiteral("ok"), judged.verdicts[i]},
        });
    }
    return verdicts;
}

QJsonObject measurementJson(const JudgedMeasurement &judged, const QList<Expectation> &expectations,
                            std::optional<double> periodMs)
{
    const Measurement &measurement = judged.measurement;
    QJsonObject entry;
    entry[QStringLiteral("source")] = QString::fromStdString(measurement.source());
    if (const auto &trigger = measurement.trigger()) {
        entry[QStringLiteral("setpoints")] = QJsonObject{{QStringLiteral("a"), trigger->setpoints.a},
                                                         {QStringLiteral("b"), trigger->setpoints.b}};
        entry[QStringLiteral("start")] = MeasurementFileName::triggerTime(*trigger).toUTC().toString(Qt::ISODateWithMs);
        entry[QStringLiteral("from")] = trigger->from ? QJsonValue(QJsonObject{{QStringLiteral("a"), trigger->from->a},
                                                                               {QStringLiteral("b"), trigger->from->b}})
                                                      : QJsonValue(QJsonValue::Null);
    } else {
        entry[QStringLiteral("setpoints")] = QJsonValue(QJsonValue::Null);
        entry[QStringLiteral("from")] = QJsonValue(QJsonValue::Null);
        entry[QStringLiteral("start")] = QJsonValue(QJsonValue::Null);
    }
    QJsonArray pairs;
    const Measurement::Curves curves = measurement.pairs();
    for (std::size_t i = 0; i < curves.size(); ++i)
        pairs.append(QJsonArray{curves.a[i], curves.b[i]});
    entry[QStringLiteral("pairs")] = pairs;
    entry[QStringLiteral("figures")] = figuresJson(judged);
    QJsonObject identification;
    for (Motor motor : BothMotors)
        identification[motorName(motor)] = curveJson(judged, motor, periodMs);
    entry[QStringLiteral("identification")] = identification;
    entry[QStringLiteral("expectations")] = verdictsJson(judged, expectations);
    entry[QStringLiteral("ok")] = judged.passed();
    return entry;
}

} // namespace

QJsonValue predictedJson(const TuningEvaluation &row, double scale)
{
    const auto &p = row.prediction;
    if (!p)
        return QJsonValue(QJsonValue::Null);
    const auto &shape = p->shape;
    return QJsonObject{
        {QStringLiteral("overshoot"), number(row.overshoot())},
        {QStringLiteral("rise"),
         number(shape && !row.unstable() ? std::optional(shape->riseTime * scale) : std::nullopt)},
        {QStringLiteral("settling"), number(scaled(row.settlingTime(), scale))},
        {QStringLiteral("iae"), number(scaled(row.iae(), scale))},
        {QStringLiteral("output_peak"), number(p->outputPeak)},
        {QStringLiteral("load_peak"), number(p->loadPeak)},
        {QStringLiteral("load_iae"), number(p->loadIae * scale)},
    };
}

// The rule's notes, the evaluation's, then the prediction's.
QJsonArray tuningNotesJson(const TuningEvaluation &row)
{
    QJsonArray notes;
    for (TuningNote note : row.tuning.notes)
        notes.append(TuningTexts::noteId(note));
    for (EvaluationNote note : row.notes)
        notes.append(TuningTexts::noteId(note));
    if (row.prediction) {
        for (PredictionNote note : row.prediction->notes)
            notes.append(TuningTexts::noteId(note));
        if (row.prediction->saturated)
            notes.append(QStringLiteral("saturated"));
    }
    return notes;
}

QJsonObject jsonReport(const QList<JudgedMeasurement> &measurements, const QList<Expectation> &expectations,
                       std::optional<double> periodMs)
{
    QJsonArray list;
    bool passed = true;
    for (const JudgedMeasurement &judged : measurements) {
        list.append(measurementJson(judged, expectations, periodMs));
        passed = passed && judged.passed();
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
