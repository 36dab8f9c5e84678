#pragma once

#include "analysis/Identification.h"
#include "analysis/LoopPrediction.h"
#include "analysis/Quantities.h"
#include "analysis/TuningRules.h"
#include "appcore/MotorName.h"
#include "appcore/NumberFormat.h"

#include <QJsonValue>
#include <QString>

#include <optional>

// What the text table and the JSON both read: the columns of each motor's rows in their order,
// each value as the window shows it, and the ids the JSON gives the enumerations.
namespace ReportModel {

// The read-out's columns, then the model's, of each motor's row.
inline constexpr Quantity FigureColumns[] = {Quantity::Initial, Quantity::Final, Quantity::Rise, Quantity::Overshoot,
                                             Quantity::Settling};
inline constexpr Quantity ModelColumns[] = {Quantity::Gain,    Quantity::TimeConstant,     Quantity::DeadTime,
                                            Quantity::Damping, Quantity::NaturalFrequency, Quantity::Rms};

// The motor as the table and the JSON name it, as the window does.
using ::motorName;

// A value as the window shows it: the read-out's times for the step's figures, the
// identification's for the model's, the tuning window's for a tuning row's; times in ms with the
// period.
NumberFormat::Shown shown(const MeasuredValues &values, Motor motor, Quantity quantity, std::optional<double> periodMs);

QString noteCode(IdentificationNote note);
QString methodCode(IdentificationMethod method);
QJsonValue modelCode(std::optional<ProcessModel::Kind> kind);

} // namespace ReportModel
