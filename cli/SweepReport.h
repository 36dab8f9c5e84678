#pragma once

#include "analysis/OperatingRange.h"
#include "cli/Report.h"
#include "link/Motor.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// What a sweep's steps say about each motor stepped: its operating range (analysis/OperatingRange)
// from the steps' steady outputs and the identification's models, as the text table and the JSON
// show it.
struct MotorRange {
    Motor motor;
    OperatingRange range;
};

// The motors whose set-point changed in some step, each with its range; a step whose set-points
// are not known is left out of it.
std::vector<MotorRange> sweepRanges(const QList<JudgedMeasurement> &steps);

// Per motor: a row per step (set-points, branch, steady output, local gain, the model with its
// gain per set-point count), then the deadband, the limit and the hysteresis. Times as the
// identification shows them, in ms with the period.
QString sweepText(const std::vector<MotorRange> &ranges, std::optional<double> periodMs);

// The "sweep" array of the JSON: see docs/prechodovka-cli.schema.json.
QJsonArray sweepJson(const std::vector<MotorRange> &ranges, std::optional<double> periodMs);
