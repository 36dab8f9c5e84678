#pragma once

#include "range/SweepSteps.h"

#include <QCoreApplication>

#include <optional>
#include <vector>

class QTableWidget;

// The operating range's figures as analysis/OperatingRange computes them, in two tables: a row
// per motor with its deadband, its output limit and the set-point that reaches it, and its
// hysteresis; a row per motor and step with the set-points, the branch, the steady output, the
// local gain of the interval that ends at the step's level and the step's model. "–" where a
// figure cannot be told, never 0.
class RangeFigures {
    Q_DECLARE_TR_FUNCTIONS(RangeFigures)

public:
    static void setHeaders(QTableWidget &summary, QTableWidget &levels);
    static void show(QTableWidget &summary, QTableWidget &levels, const std::vector<SweepSteps::MotorRange> &ranges,
                     std::optional<double> periodMs);

private:
    static void showSummary(QTableWidget &table, const std::vector<SweepSteps::MotorRange> &ranges);
    static void showLevels(QTableWidget &table, const std::vector<SweepSteps::MotorRange> &ranges,
                           std::optional<double> periodMs);
    static QString model(const LevelModel &level, std::optional<double> periodMs);
};
