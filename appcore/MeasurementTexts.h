#pragma once

#include "analysis/StepFigures.h"
#include "link/MeasurementProgress.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

// What the read-out says, in the chosen language: the progress line and the cells of the
// figures' table, their numbers as NumberFormat writes them. A figure a step too small has not
// got reads "–".
class MeasurementTexts {
    Q_DECLARE_TR_FUNCTIONS(MeasurementTexts)

public:
    // The figures' columns, in the table's order.
    enum Column { Initial, Final, Rise, Overshoot, Settling, ColumnCount };

    // Empty while nothing has been said.
    static QString progress(MeasurementProgress::Phase phase, int pairs, int pairsShown);

    static QString header(Column column);
    // How the column's figure is defined, for its tooltip.
    static QString definition(Column column);
    // One motor's row, in column order; times in samples, or in ms and s with the sample period.
    static QStringList row(const StepFigures &figures, std::optional<double> periodMs = std::nullopt);
    // How `live` differs from `reference`, column by column, signed: "+0,4 vz.", "-3 %"; times as
    // in row().
    static QStringList difference(const StepFigures &live, const StepFigures &reference,
                                  std::optional<double> periodMs = std::nullopt);

    // A level (y0, yf) as an integer when whole, else with one decimal.
    static QString level(double value);
    // A time in samples, one decimal: "6,2 vz."; with the sample period in ms, "62 ms",
    // "6,2 ms" below 100 ms, "1,25 s" from a second on.
    static QString samples(double value, std::optional<double> periodMs = std::nullopt);
    static QString percent(double value);
};
