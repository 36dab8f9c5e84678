#include "range/RangeFigures.h"

#include "appcore/NumberFormat.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

QString number(std::optional<double> value, int decimals)
{
    return value ? NumberFormat::fixed(*value, decimals) : NumberFormat::Missing;
}

QString motorName(Motor motor)
{
    return motor == Motor::A ? RangeFigures::tr("Motor A") : RangeFigures::tr("Motor B");
}

void setRow(QTableWidget &table, int row, const QStringList &cells)
{
    for (int column = 0; column < cells.size(); ++column) {
        auto *item = new QTableWidgetItem(cells[column]);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        if (column > 0)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table.setItem(row, column, item);
    }
}

} // namespace

void RangeFigures::setHeaders(QTableWidget &summary, QTableWidget &levels)
{
    summary.setColumnCount(5);
    summary.setHorizontalHeaderLabels(
        {tr("Motor"), tr("Pásmo necitlivosti"), tr("Omezení výstupu"), tr("od žádané"), tr("Hystereze")});
    levels.setColumnCount(6);
    levels.setHorizontalHeaderLabels(
        {tr("Motor"), tr("Krok"), tr("Větev"), tr("Ustálený výstup"), tr("Místní zesílení"), tr("Model")});
    levels.horizontalHeaderItem(5)->setToolTip(tr("Model kroku: K na jednotku žádané hodnoty, T nebo ζ a ωn, L"));
    for (QTableWidget *table : {&summary, &levels}) {
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        table->horizontalHeader()->setStretchLastSection(true);
        table->verticalHeader()->setVisible(false);
    }
}

void RangeFigures::show(QTableWidget &summary, QTableWidget &levels, const std::vector<SweepSteps::MotorRange> &ranges,
                        std::optional<double> periodMs)
{
    showSummary(summary, ranges);
    showLevels(levels, ranges, periodMs);
}

void RangeFigures::showSummary(QTableWidget &table, const std::vector<SweepSteps::MotorRange> &ranges)
{
    table.setRowCount(static_cast<int>(ranges.size()));
    int row = 0;
    for (const SweepSteps::MotorRange &motor : ranges) {
        const OperatingRange &range = motor.range;
        //: the motor did not move at any level: the deadband reaches at least this, the highest level
        const QString deadband = range.noMotion ? tr("nejméně %1").arg(number(range.deadband, 0))
                                                : number(range.deadband, 1);
        //: no level where the output stopped following the set-point
        const QString limit = range.limit ? NumberFormat::fixed(*range.limit, 1) : tr("nenalezeno");
        setRow(table, row++,
               {motorName(motor.motor), deadband, limit, number(range.limitSetpoint, 1), number(range.hysteresis, 1)});
    }
}

void RangeFigures::showLevels(QTableWidget &table, const std::vector<SweepSteps::MotorRange> &ranges,
                              std::optional<double> periodMs)
{
    int rows = 0;
    for (const SweepSteps::MotorRange &motor : ranges)
        rows += static_cast<int>(motor.range.models.size());
    table.setRowCount(rows);
    int row = 0;
    for (const SweepSteps::MotorRange &motor : ranges) {
        for (std::size_t i = 0; i < motor.range.models.size(); ++i) {
            const LevelModel &level = motor.range.models[i];
            setRow(table, row++,
                   {motorName(motor.motor),
                    QStringLiteral("%1→%2").arg(NumberFormat::fixed(level.from, 0), NumberFormat::fixed(level.to, 0)),
                    level.branch == SweepBranch::Up ? tr("nahoru") : tr("dolů"),
                    NumberFormat::fixed(motor.range.points[i].output, 1), number(localGainAt(motor.range, i), 3),
                    model(level, periodMs)});
        }
    }
}

QString RangeFigures::model(const LevelModel &level, std::optional<double> periodMs)
{
    if (!level.model)
        return NumberFormat::Missing;
    const ProcessModel &m = *level.model;
    const QString deadTime = NumberFormat::modelTime(m.deadTime, periodMs).text();
    if (m.kind == ProcessModel::Kind::SecondOrder) {
        const double wn = periodMs ? m.naturalFrequency / *periodMs : m.naturalFrequency;
        //: a second-order model: gain per set-point count, damping, natural frequency, dead time
        return tr("2. řád: K %1, ζ %2, ωn %3, L %4")
            .arg(number(level.gainPerCount, 3), NumberFormat::fixed(m.damping, 3),
                 NumberFormat::fixed(wn, periodMs ? 4 : 3), deadTime);
    }
    //: a first-order model: gain per set-point count, time constant, dead time
    return tr("1. řád: K %1, T %2, L %3")
        .arg(number(level.gainPerCount, 3), NumberFormat::modelTime(m.timeConstant, periodMs).text(), deadTime);
}
