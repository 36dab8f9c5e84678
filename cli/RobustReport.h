#pragma once

#include "cli/RobustDesigns.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <optional>
#include <vector>

// What tune --robust prints and writes of the designs (cli/RobustDesigns.h).

// The tables: per motor and controller the joint design's gains with each step's Ms, PM and GM
// and its predicted overshoot, settling, IAE and notes there (a tuning row's cells), the cross
// table of the steps' own SIMC designs, and the schedule where the joint one misses, with each
// zone's predicted step on its levels.
QString robustText(const std::vector<MotorRobust> &motors, const RobustRequest &request,
                   std::optional<double> periodMs);

// The "robust" array of the JSON: see docs/prechodovka-cli.schema.json.
QJsonArray robustJson(const std::vector<MotorRobust> &motors, const RobustRequest &request,
                      std::optional<double> periodMs);

// --schedule's file: a CSV row per zone, or with `json` the zones and thresholds of each motor and
// controller.
QByteArray scheduleExport(const std::vector<MotorRobust> &motors, std::optional<double> periodMs, bool json);
