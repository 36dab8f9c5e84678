/*
 * Builds the human-readable report of one judged measurement by joining six sections in order: a
 * header line, the figures table, the models table, identification notes, the tuning table and one
 * line per expectation. Each table passes through columns, which pads every column to its widest
 * cell plus two spaces. Cells come from ReportModel's shown with periodMs, so times read in ms
 * when a period is known. Each verdict line prints its value with enough significant digits that
 * the printed rounding agrees with the verdict actually reached.
 */
#include "cli/Report.h"

#include "appcore/IdentificationTexts.h"
#include "appcore/MeasurementFileName.h"
#include "appcore/MeasurementTexts.h"
#include "appcore/TuningTexts.h"
#include "cli/ReportModel.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace ReportModel;

namespace {

// The value of a verdict's line: as the table gives it where that rounding tells the verdict
// too, else with the digits that tell it ("5,325 vz." against "rise<=5.3", not "5,3 vz.").
QString verdictValue(const NumberFormat::Shown &value, const Expectation &expectation, bool verdict)
{
    // True when the expectation, tested on the value as rounded for display, gives the same
    // verdict as the full value did.
    const auto tells = [&](const NumberFormat::Shown &shown) {
        return expectation.holdsFor(shown.rounded()) == verdict;
    };
    // A gain margin whose phase never reaches -180 degrees, as the tuning window writes it.
    if (std::isinf(value.value) && value.value > 0.0)
        return QStringLiteral("∞");
    // NaN, negative infinity and any value whose usual rounding already agrees keep the table's
    // form unchanged.
    if (!std::isfinite(value.value) || tells(value))
        return value.text();
    // Six significant digits say it in all but the closest calls; a double has no more than 17.
    for (int digits = 6; digits <= 17; ++digits) {
        // Tries 6, then 7 significant digits and so on, and returns the first form whose rounding
        // agrees with the verdict.
        const NumberFormat::Shown precise = value.precise(digits);
        if (tells(precise))
            return precise.text();
    }
    // If no digit count up to 17 agrees, the value is still shown at 17 digits.
    return value.precise(17).text();
}

// Rows of cells as columns, each padded to its widest cell.
QString columns(const QList<QStringList> &rows)
{
    // widths grows as longer rows appear, so rows of different lengths are allowed; a short row
    // does not affect later columns.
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
        // Removes the padding of the last and of any trailing empty cells; a row of empty cells
        // becomes a blank line.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        text += line + QLatin1Char('\n');
    }
    return text;
}

QString headerLine(const Measurement &measurement)
{
    const auto &trigger = measurement.trigger();
    // There are three forms: with the set-points stepped from, both start and target are shown;
    // with only a trigger, just the targets; with no trigger, only the source and the pair count.
    if (trigger && trigger->from) {
        //: The set-points each motor stepped from and to, the time, the pairs
        return QCoreApplication::translate("Report", "%1: A %2 → %3, B %4 → %5, %6, %7 dvojic\n")
            .arg(QString::fromStdString(measurement.source()))
            .arg(trigger->from->a)
            .arg(trigger->setpoints.a)
            .arg(trigger->from->b)
            .arg(trigger->setpoints.b)
            .arg(QLocale().toString(MeasurementFileName::triggerTime(*trigger), QLocale::ShortFormat))
            .arg(measurement.pairs().size());
    }
    if (trigger) {
        return QCoreApplication::translate("Report", "%1: A %2, B %3, %4, %5 dvojic\n")
            .arg(QString::fromStdString(measurement.source()))
            .arg(trigger->setpoints.a)
            .arg(trigger->setpoints.b)
            .arg(QLocale().toString(MeasurementFileName::triggerTime(*trigger), QLocale::ShortFormat))
            .arg(measurement.pairs().size());
    }
    return QCoreApplication::translate("Report", "%1: %2 dvojic\n")
        .arg(QString::fromStdString(measurement.source()))
        .arg(measurement.pairs().size());
}

QString rowName(Motor motor)
{
    return QCoreApplication::translate("Report", "Motor %1").arg(motorName(motor));
}

// The read-out's table: its headers and cells.
QString figuresTable(const JudgedMeasurement &judged, std::optional<double> periodMs)
{
    // The empty first cell sits above the column of motor names.
    QStringList header{QString()};
    for (int column = 0; column < MeasurementTexts::ColumnCount; ++column)
        header << MeasurementTexts::header(static_cast<MeasurementTexts::Column>(column));
    QList<QStringList> rows{header};
    for (Motor motor : BothMotors) {
        QStringList row{rowName(motor)};
        for (Quantity quantity : FigureColumns)
            row << shown(judged.values, motor, quantity, periodMs).text();
        rows << row;
    }
    return columns(rows);
}

QString modelName(std::optional<ProcessModel::Kind> kind)
{
    // A dash marks a motor with no identified model.
    return kind ? IdentificationTexts::modelName(*kind) : QStringLiteral("–");
}

QString modelsTable(const JudgedMeasurement &judged, std::optional<double> periodMs)
{
    QList<QStringList> rows{{QString(), QCoreApplication::translate("Report", "Model"), QStringLiteral("K"),
                             QStringLiteral("T"), QStringLiteral("L"), QStringLiteral("ζ"), QStringLiteral("ωn"),
                             QStringLiteral("RMS")}};
    for (Motor motor : BothMotors) {
        const auto &model = judged.values.identification(motor).model;
        QStringList row{rowName(motor), modelName(model ? std::optional(model->kind) : std::nullopt)};
        for (Quantity quantity : ModelColumns)
            row << shown(judged.values, motor, quantity, periodMs).text();
        rows << row;
    }
    return columns(rows);
}

// Every note the identification gives a motor, in the identification window's words.
QString identificationNotes(const JudgedMeasurement &judged)
{
    QString text;
    for (Motor motor : BothMotors) {
        QStringList notes;
        for (IdentificationNote note : judged.values.identification(motor).notes)
            notes << IdentificationTexts::note(note);
        // A motor without notes gets no line; a motor with several notes gets them joined by
        // spaces on one line.
        if (!notes.isEmpty())
            text += QStringLiteral("%1: %2\n").arg(rowName(motor), notes.join(QLatin1Char(' ')));
    }
    return text;
}

// The tuning window's rows of each motor tuned, with its cells; nothing without tuning.
QString tuningTable(const JudgedMeasurement &judged, std::optional<double> periodMs)
{
    QList<QStringList> rows;
    for (Motor motor : BothMotors) {
        const auto &tunings = judged.values.tunings(motor);
        // An untuned motor adds no rows. The header is added once, before the first tuned motor.
        // When no motor is tuned, rows stays empty and the section is an empty string.
        if (!tunings)
            continue;
        if (rows.isEmpty()) {
            QStringList header{QString(), QCoreApplication::translate("Report", "Pravidlo"),
                               QCoreApplication::translate("Report", "Regulátor")};
            for (int column = 0; column < TuningTexts::ColumnCount; ++column)
                header << TuningTexts::header(static_cast<TuningTexts::Column>(column));
            rows << header;
        }
        for (const TuningEvaluation &row : *tunings) {
            QStringList cells{rowName(motor), TuningTexts::ruleName(row.tuning.rule, row.tuning.maxSensitivity),
                              TuningTexts::controllerName(row.tuning.controller)};
            for (int column = 0; column < TuningTexts::ColumnCount; ++column)
                cells << TuningTexts::cell(row, static_cast<TuningTexts::Column>(column), periodMs);
            rows << cells;
        }
    }
    return columns(rows);
}

// A line per expectation: as given, "ok" or "FAIL", and the value that decided it.
QString verdictLines(const JudgedMeasurement &judged, const QList<Expectation> &expectations,
                     std::optional<double> periodMs)
{
    // The widest expectation text sets the width of the first column, so the verdicts line up.
    int widest = 0;
    for (const Expectation &expectation : expectations)
        widest = std::max(widest, static_cast<int>(expectation.text.size()));
    QString text;
    for (int i = 0; i < expectations.size(); ++i) {
        const Expectation &expectation = expectations[i];
        //: The verdict of an expectation that holds; scripts may look for it
        const QString verdict = judged.verdicts[i] ? QCoreApplication::translate("Report", "ok")
                                                   : QCoreApplication::translate("Report", "FAIL");
        // The verdict is padded to four characters, the length of "FAIL", so the values line up
        // after both "ok" and "FAIL".
        text += QStringLiteral("%1  %2  %3\n")
                    .arg(expectation.text.leftJustified(widest), verdict.leftJustified(4),
                         verdictValue(shown(judged.values, expectation.motor, expectation.quantity, periodMs),
                                      expectation, judged.verdicts[i]));
    }
    return text;
}

} // namespace

QString humanReport(const JudgedMeasurement &judged, const QList<Expectation> &expectations,
                    std::optional<double> periodMs)
{
    // Sections that are empty, such as notes or tuning, add nothing, so the report has no blank
    // headings.
    return headerLine(judged.measurement) + figuresTable(judged, periodMs) + modelsTable(judged, periodMs)
         + identificationNotes(judged) + tuningTable(judged, periodMs) + verdictLines(judged, expectations, periodMs);
}
