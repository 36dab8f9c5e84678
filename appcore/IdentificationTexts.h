#pragma once

#include "analysis/Identification.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

// What the identification says, in the chosen language: the methods' names, the table's
// columns, the notes, values with their units and the model as a transfer function. Times are
// in samples, or in ms and s when the sample period is known; numbers as NumberFormat writes
// them.
class IdentificationTexts {
    Q_DECLARE_TR_FUNCTIONS(IdentificationTexts)

public:
    enum Column { Gain, TimeConstant, DeadTime, Order, Damping, NaturalFrequency, Rms, ColumnCount };

    static QString methodName(IdentificationMethod method);
    // The method's stable id, as the command line's JSON writes it: "first_order_fit", "smith"…
    static QString methodId(IdentificationMethod method);
    // The model's kind as the command line's table of models names it ("1. řád") and its stable id
    // in the JSON ("first_order").
    static QString modelName(ProcessModel::Kind kind);
    static QString modelId(ProcessModel::Kind kind);
    static QString header(Column column);
    // How the column's value is defined, for its tooltip.
    static QString definition(Column column, std::optional<double> periodMs);
    static QString note(IdentificationNote note);
    // The note's stable id, as the command line's JSON writes it: "unsettled", "fit_at_bound"…
    static QString noteId(IdentificationNote note);

    // The cell of `column` for one method's values. Gains are divided by `inputStep` (the
    // set-point step, when known) so that K is the plant's gain.
    static QString cell(const MethodValues &values, Column column, std::optional<double> periodMs, double inputStep);
    // The chosen model as a transfer function, e.g. "G_A(s) = 1,00·e^(−0,03 s) / (0,08 s + 1)";
    // "–" for none.
    static QString transferFunction(const std::optional<ProcessModel> &model, const QString &motor,
                                    std::optional<double> periodMs, double inputStep);

    // A model's time given in samples: "6,20 vz.", or with the period "62,0 ms" / "1,25 s".
    static QString time(double samples, std::optional<double> periodMs);
    // A value at full precision for the pointer's read-out, one decimal.
    static QString level(double value);
    // The pointer's read-out at sample k: its index (and time), then each line given.
    static QString cursorTitle(int sample, std::optional<double> periodMs);
};
