#pragma once

#include "analysis/RobustDesign.h"
#include "analysis/TuningEvaluation.h"
#include "appcore/NumberFormat.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

// What the tuning window and the command line's tuning table say, in the chosen language: the
// rules' names, the table's columns, the notes and the values with their units, as NumberFormat
// writes them. Times are in samples, or in ms and s when the sample period is known; an absent
// value reads "–", a gain margin whose phase never reaches -180° "∞". An unstable row shows "–"
// for Ms, overshoot, settling and IAE; an unsettled one for settling and IAE. IAE is in counts × ms
// with the period, counts × samples without.
class TuningTexts {
    Q_DECLARE_TR_FUNCTIONS(TuningTexts)

public:
    enum Column { Kp, Ti, Td, Ms, GainMargin, PhaseMargin, Overshoot, Settling, Iae, Notes, ColumnCount };

    // The robust rule's name carries its Ms target: "Robustní (Ms ≤ 1,4)".
    static QString ruleName(TuningRule rule, double maxSensitivity = robust::DefaultMaxSensitivity);
    // The rule's stable id, as the command line takes it (--rule) and its JSON writes it: simc,
    // amigo, lambda, imc, zn, cohen-coon, chr0, chr20, robust; and the rule of such an id, exactly.
    static QString ruleId(TuningRule rule);
    static std::optional<TuningRule> ruleFromId(const QString &id);
    static QString controllerName(ControllerType controller);
    static QString header(Column column);
    // How the column's value is defined, for its tooltip.
    static QString definition(Column column, std::optional<double> periodMs);
    static QString note(TuningNote note, TuningRule rule, ControllerType controller);
    // The note's stable id in the command line's JSON and the manual: no_model, no_dead_time,
    // no_gain, outside_range, overshooting_plant, bad_closed_loop_time, per_unit_step,
    // short_dead_time, not_for_integrating, no_phase_crossover, bad_target, target_not_met.
    static QString noteId(TuningNote note);
    // The range the robust rule's Ms target is offered for, noted where it lies outside.
    static QString targetRange();
    static QString note(PredictionNote note);
    // unsettled, load_unsettled, runaway.
    static QString noteId(PredictionNote note);
    static QString note(EvaluationNote note);
    // unstable, poor_robustness, period_too_short.
    static QString noteId(EvaluationNote note);
    // Every note of a row: the rule's, the verdict's, then the prediction's (its runaway only where
    // the verdict does not already say unstable).
    static QStringList notes(const TuningEvaluation &row);

    // The value of a numeric column (Kp to Iae) as the cell shows it; not finite where the cell
    // has none, +inf for an infinite gain margin.
    static NumberFormat::Shown shown(const TuningEvaluation &row, Column column, std::optional<double> periodMs);

    // The cell of `column` for one rule's evaluation.
    static QString cell(const TuningEvaluation &row, Column column, std::optional<double> periodMs);
    // The margins under the Bode plot, e.g. "ωc = 0,118 rad/vz. · GM = 2,87 · PM = 59,7° · Ms = 1,43".
    static QString margins(const std::optional<LoopMargins> &margins, std::optional<double> periodMs);
    // A frequency given in radians per sample: "0,118 rad/vz.", or with the period "11,8 rad/s".
    static QString frequency(double radiansPerSample, std::optional<double> periodMs);
    // A value in the units the window's fields use: samples, or ms with the period; "2,5".
    static QString fieldValue(double samples, std::optional<double> periodMs);
    // A field's text as a non-negative number ("2,5" or "2.5"); none when empty or not one.
    static std::optional<double> parseFieldValue(const QString &text);
};
