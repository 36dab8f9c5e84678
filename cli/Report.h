#pragma once

#include "analysis/Quantities.h"
#include "cli/Expectation.h"
#include "link/Measurement.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One measurement judged: its values and each expectation's verdict.
struct JudgedMeasurement {
    Measurement measurement;
    MeasuredValues values;
    QList<bool> verdicts;                      // one per expectation, in their order
    QList<std::optional<double>> judgedValues; // the value each judged; none where the table shows "–"

    bool passed() const { return !verdicts.contains(false); }
};

// `tuning`: the rows to evaluate for tune and measure --tune.
JudgedMeasurement judge(const Measurement &measurement, const QList<Expectation> &expectations,
                        std::optional<double> periodMs, const std::optional<TuningRequest> &tuning = std::nullopt);

// What a person reads: the set-points and time, a table of both motors' figures in the
// language chosen (the read-out's headers and cells), the models and every note of their
// identification, the tuning rows with their notes where asked
// for (the tuning window's cells), then a line per expectation with "ok" or "FAIL" and the
// measured value.
QString humanReport(const JudgedMeasurement &judged, const QList<Expectation> &expectations,
                    std::optional<double> periodMs);

// The document --json writes: see docs/prechodovka-cli.schema.json.
QJsonObject jsonReport(const QList<JudgedMeasurement> &measurements, const QList<Expectation> &expectations,
                       std::optional<double> periodMs);

// A tuning row's "predicted" object and its "notes" in the JSON, times in ms with the period
// (`scale` ms a sample, else 1), for every table that shows a row's predicted step.
QJsonValue predictedJson(const TuningEvaluation &row, double scale);
QJsonArray tuningNotesJson(const TuningEvaluation &row);
