#include "range/RangeWindow.h"

#include "appcore/MeasurementTexts.h"
#include "appcore/WholeFile.h"
#include "link/SweepTable.h"
#include "range/RangeFigures.h"
#include "range/SweepLevels.h"
#include "serial/SerialPort.h"
#include "session/ControllerSession.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both motors' rows in view without scrolling, and room for a horizontal scroll bar when narrow.
void fitTwoRows(QTableWidget &table)
{
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setFixedHeight(table.horizontalHeader()->sizeHint().height()
                         + 2 * table.verticalHeader()->defaultSectionSize()
                         + table.horizontalScrollBar()->sizeHint().height() + 2 * table.frameWidth());
}

QString chooseWithDialog(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, RangeWindow::tr("Uložit data pracovního rozsahu"), suggested,
                                        RangeWindow::tr("Data CSV (*.csv);;Všechny soubory (*)"));
}

} // namespace

RangeWindow::RangeWindow(ControllerSession &session, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_session(session)
    , m_plot(this)
    , m_choosePath(chooseWithDialog)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildSettings());
    layout->addWidget(buildResults(), 1);
    connect(m_startButton, &QPushButton::clicked, this, &RangeWindow::start);
    connect(m_stopButton, &QPushButton::clicked, this, &RangeWindow::stop);
    connect(m_saveButton, &QPushButton::clicked, this, &RangeWindow::save);
    connect(m_levels, &QLineEdit::returnPressed, m_startButton, &QPushButton::click);
    const QList<QWidget *> order{m_levels,     m_down,       m_settle,  m_startButton,
                                 m_stopButton, m_saveButton, m_summary, m_levelRows};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    retranslate();
    showState();
    resize(sizeHint());
}

QWidget *RangeWindow::buildSettings()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    m_levelsLabel = new QLabel(box);
    m_levels = new QLineEdit(QStringLiteral("50, 90, 130, 170, 210"), box);
    m_levelsLabel->setBuddy(m_levels);
    m_down = new QCheckBox(box);
    m_down->setChecked(true);
    m_settleLabel = new QLabel(box);
    m_settle = new QDoubleSpinBox(box);
    m_settle->setRange(0.0, 60.0);
    m_settle->setDecimals(1);
    m_settle->setSingleStep(0.5);
    m_settle->setValue(1.0);
    m_settleLabel->setBuddy(m_settle);
    grid->addWidget(m_levelsLabel, 0, 0);
    grid->addWidget(m_levels, 0, 1, 1, 3);
    grid->addWidget(m_down, 1, 1);
    grid->addWidget(m_settleLabel, 1, 2);
    grid->addWidget(m_settle, 1, 3);

    auto *buttons = new QHBoxLayout;
    m_startButton = new QPushButton(box);
    m_startButton->setDefault(true);
    m_stopButton = new QPushButton(box);
    m_saveButton = new QPushButton(box);
    m_progress = new QProgressBar(box);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    buttons->addWidget(m_startButton);
    buttons->addWidget(m_stopButton);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_progress, 1);
    grid->addLayout(buttons, 2, 0, 1, 4);
    m_status = new QLabel(box);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    grid->addWidget(m_status, 3, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget *RangeWindow::buildResults()
{
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    auto *plot = new QWidget(splitter);
    auto *plotLayout = new QVBoxLayout(plot);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    m_plot.chart()->setParent(plot);
    plotLayout->addWidget(m_plot.chart(), 1);
    m_legend = new QLabel(plot);
    m_legend->setWordWrap(true);
    plotLayout->addWidget(m_legend);
    splitter->addWidget(plot);
    auto *tables = new QWidget(splitter);
    auto *layout = new QVBoxLayout(tables);
    layout->setContentsMargins(0, 0, 0, 0);
    m_summaryLabel = new QLabel(tables);
    m_summary = new QTableWidget(tables);
    m_summary->setMinimumHeight(60);
    m_summaryLabel->setBuddy(m_summary);
    m_levelRowsLabel = new QLabel(tables);
    m_levelRows = new QTableWidget(tables);
    m_levelRows->setMinimumHeight(60);
    m_levelRowsLabel->setBuddy(m_levelRows);
    for (QTableWidget *table : {m_summary, m_levelRows}) {
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setTabKeyNavigation(false);
        table->setWordWrap(false);
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    }
    layout->addWidget(m_summaryLabel);
    layout->addWidget(m_summary);
    layout->addWidget(m_levelRowsLabel);
    layout->addWidget(m_levelRows, 2);
    splitter->addWidget(tables);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    return splitter;
}

void RangeWindow::retranslate()
{
    setWindowTitle(tr("Pracovní rozsah"));
    m_levelsLabel->setText(tr("Ú&rovně:"));
    m_levels->setToolTip(tr("Žádané hodnoty obou motorů 0–255 oddělené čárkou, nejméně dvě"));
    m_down->setText(tr("Nahoru i zpět d&olů"));
    m_settleLabel->setText(tr("&Ustálení:"));
    m_settle->setSuffix(tr(" s"));
    m_settle->setToolTip(tr("Doba mezi koncem jednoho měření a spuštěním dalšího"));
    m_startButton->setText(tr("&Spustit"));
    m_stopButton->setText(tr("S&top"));
    m_saveButton->setText(tr("Uložit &data…"));
    //: progress of the sweep: levels measured of all
    m_progress->setFormat(tr("%v z %m"));
    m_progress->setAccessibleName(tr("Průběh měření rozsahu"));
    m_status->setAccessibleName(tr("Stav měření rozsahu"));
    m_summaryLabel->setText(tr("Rozsah &motorů:"));
    m_levelRowsLabel->setText(tr("&Kroky:"));
    m_summary->setAccessibleName(tr("Rozsah motorů"));
    m_levelRows->setAccessibleName(tr("Kroky"));
    RangeFigures::setHeaders(*m_summary, *m_levelRows);
    fitTwoRows(*m_summary);
    m_plot.retranslate();
    m_legend->setText(CharacteristicPlot::legend());
    if (!m_steps.measurements().empty() && !running())
        RangeFigures::show(*m_summary, *m_levelRows, m_steps.ranges(), m_steps.periodMs());
}

void RangeWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void RangeWindow::closeEvent(QCloseEvent *event)
{
    // Nobody watches a sweep in a closed window: it ends as Stop ends it.
    stop();
    QWidget::closeEvent(event);
}

void RangeWindow::showStatus(const QString &text)
{
    m_status->setText(text);
    // Read out with the bar, so that a screen reader says where the sweep is.
    m_progress->setAccessibleDescription(text);
}

void RangeWindow::showState()
{
    const bool busy = running();
    m_levels->setEnabled(!busy);
    m_down->setEnabled(!busy);
    m_settle->setEnabled(!busy);
    m_startButton->setEnabled(!busy);
    m_stopButton->setEnabled(busy);
    m_saveButton->setEnabled(!busy && !m_steps.measurements().empty());
}

void RangeWindow::start()
{
    if (running())
        return;
    const auto levels = parseSweepLevels(m_levels->text());
    if (!levels) {
        showStatus(tr("Úrovně musí být celá čísla 0–255 oddělená čárkou, nejméně dvě a žádná dvakrát za sebou."));
        m_levels->setFocus();
        return;
    }
    if (!m_session.port().isOpen()) {
        showStatus(tr("Port není otevřený: otevřete jej v hlavním okně."));
        return;
    }
    const auto settle = std::chrono::milliseconds(qRound(m_settle->value() * 1000.0));
    MeasurementRun::Plan plan = sweepPlan(*levels, m_down->isChecked(), settle);
    m_stepCount = static_cast<int>(plan.steps.size());
    m_order.clear();
    for (const MeasurementRun::Step &step : plan.steps)
        m_order.push_back(step.setpoints.a);
    m_steps.clear();
    m_plot.clear();
    m_summary->setRowCount(0);
    m_levelRows->setRowCount(0);
    m_progress->setRange(0, m_stepCount);
    m_progress->setValue(0);
    m_run = new MeasurementRun(m_session, std::move(plan), this);
    connect(m_run, &MeasurementRun::stepTriggered, this, &RangeWindow::stepTriggered);
    connect(m_run, &MeasurementRun::measured, this, &RangeWindow::measured);
    connect(m_run, &MeasurementRun::finished, this, &RangeWindow::finished);
    m_run->start();
    if (running()) {
        showState();
        m_stopButton->setFocus();
        emit runningChanged(true);
    }
}

void RangeWindow::stop()
{
    if (running())
        m_run->interrupt();
}

void RangeWindow::stepTriggered(int index)
{
    //: the sweep measures its step %1 of %2, both motors at set-point %3
    showStatus(tr("Úroveň %1 z %2: žádaná hodnota %3")
                   .arg(index + 1)
                   .arg(m_stepCount)
                   .arg(m_order.at(static_cast<std::size_t>(index))));
}

void RangeWindow::measured(const Measurement &measurement, int index)
{
    m_steps.add(measurement);
    m_progress->setValue(index + 1);
}

void RangeWindow::finished(MeasurementRun::Outcome outcome, const QString &error)
{
    const int measuredCount = static_cast<int>(m_steps.measurements().size());
    if (outcome == MeasurementRun::Outcome::Done)
        showStatus(tr("Hotovo: změřeno %1 z %2 úrovní.").arg(measuredCount).arg(m_stepCount));
    else if (outcome == MeasurementRun::Outcome::Interrupted)
        showStatus(tr("Zastaveno po %1 z %2 úrovní, motory zastaveny.").arg(measuredCount).arg(m_stepCount));
    else {
        // The main window's words for a controller that did not answer in time.
        const QString why = outcome == MeasurementRun::Outcome::NoAnswer
                              ? MeasurementTexts::progress(MeasurementProgress::Phase::NoAnswer,
                                                           m_session.store().SampleCount, SampleStore::PairsShown)
                              : error;
        showStatus(tr("Měření rozsahu skončilo po %1 z %2 úrovní: %3").arg(measuredCount).arg(m_stepCount).arg(why));
    }
    m_run->deleteLater();
    m_run.clear();
    // What was measured before an ending is read as far as it goes.
    showResults();
    showState();
    (m_saveButton->isEnabled() ? m_saveButton : m_startButton)->setFocus();
    emit runningChanged(false);
}

void RangeWindow::showResults()
{
    const std::vector<SweepSteps::MotorRange> ranges = m_steps.ranges();
    m_plot.show(ranges);
    RangeFigures::show(*m_summary, *m_levelRows, ranges, m_steps.periodMs());
}

bool RangeWindow::showSweep(const std::vector<Measurement> &steps, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (running()) {
        //: %1 a sweep's file opened while the window's own sweep runs
        showStatus(tr("Soubor %1 se zde neukáže: měření rozsahu právě běží.").arg(shown));
        return false;
    }
    m_steps.clear();
    m_order.clear();
    for (const Measurement &step : steps) {
        m_steps.add(step);
        m_order.push_back(step.trigger() ? step.trigger()->setpoints.a : 0);
    }
    m_stepCount = static_cast<int>(steps.size());
    m_progress->setRange(0, std::max(1, m_stepCount));
    m_progress->setValue(m_stepCount);
    showResults();
    //: %1 the file, %2 how many steps it holds
    showStatus(tr("Otevřeno ze souboru %1, úrovní: %2.").arg(shown).arg(m_stepCount));
    showState();
    return true;
}

void RangeWindow::save()
{
    if (m_steps.measurements().empty())
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    //: the file name offered for a sweep's data
    const QString path = m_choosePath(this, QDir(folder).filePath(tr("pracovni-rozsah.csv")));
    if (path.isEmpty())
        return;
    const std::string bytes = sweepTable(m_steps.measurements(), ',');
    if (const auto error = WholeFile::write(path, QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))))
        showStatus(tr("Soubor %1 nelze uložit: %2").arg(QDir::toNativeSeparators(path), *error));
    else
        showStatus(tr("Uloženo do %1.").arg(QDir::toNativeSeparators(path)));
}
