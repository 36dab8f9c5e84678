#include "readout/MeasurementPanel.h"

#include "analysis/StepFigures.h"
#include "appcore/MeasurementTexts.h"
#include "appcore/MotorName.h"
#include "display/CurveColours.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace {

const QColor HeaderColour(0xe0, 0xe0, 0xe0);
// Lines of the panel: progress, the header, motor A, motor B; and the differences from a
// reference, A and B.
constexpr int Lines = 4;
constexpr int LinesWithReference = 6;
// The largest font is this many times the window's.
constexpr double LargestScale = 3.0;

// The widest figures worth planning for: three-digit levels, a three-digit overshoot, and times
// near the chart's end or, in ms, the widest of each unit's digits: the longest time is not the
// widest text ("7.88 s" is narrower than "48.6 ms").
std::vector<StepFigures> widestFigures(std::optional<double> periodMs)
{
    std::vector<double> times{78.8};
    if (periodMs) {
        for (const double ms : {888.8, 88.88, 8.888})
            times.push_back(ms / *periodMs);
    }
    std::vector<StepFigures> widest;
    for (const double time : times) {
        StepFigures figures;
        figures.initialValue = 255;
        figures.finalValue = 255;
        figures.shape = StepShape{time, 888.0, 0.0, 0, time};
        widest.push_back(figures);
    }
    return widest;
}

// A step at rest at zero: what the widest figures differ from by all of themselves.
StepFigures noFigures()
{
    StepFigures figures;
    figures.initialValue = 0;
    figures.finalValue = 0;
    figures.shape = StepShape{0.0, 0.0, 0.0, 0, 0.0};
    return figures;
}

QLabel *createCell(QWidget *parent, const QColor &colour, Qt::Alignment alignment)
{
    auto *cell = new QLabel(parent);
    // Plain text, so a screen reader reads the figures exactly as they are shown.
    cell->setTextFormat(Qt::PlainText);
    cell->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = cell->palette();
    palette.setColor(QPalette::WindowText, colour);
    cell->setPalette(palette);
    return cell;
}

} // namespace

MeasurementPanel::MeasurementPanel(std::function<int()> pairsReceived, int pairsShown, QWidget *parent)
    : QFrame(parent)
    , m_pairsReceived(std::move(pairsReceived))
    , m_pairsShown(pairsShown)
{
    // Black behind the curves' own red and lime: both stay readable (contrast 5:1 and 15:1).
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(1);
    // The table keeps to its left; what is left over stays black on the right.
    layout->setColumnStretch(MeasurementTexts::ColumnCount + 1, 1);
    hide();
}

void MeasurementPanel::makeTable() const
{
    if (m_status)
        return;
    // Asked for by a const accessor too: the cells are the panel's children either way.
    auto *self = const_cast<MeasurementPanel *>(this);
    auto *layout = static_cast<QGridLayout *>(self->layout());
    m_status = createCell(self, HeaderColour, Qt::AlignLeft);
    // A long note is cut at the panel's edge (its tooltip has it whole) rather than widen it.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_status, 0, 0, 1, MeasurementTexts::ColumnCount + 2);

    const std::array<QColor, BothMotors.size()> colours{CurveColours::MotorA, CurveColours::MotorB};
    for (int column = 0; column < MeasurementTexts::ColumnCount; ++column) {
        m_headers.push_back(createCell(self, HeaderColour, Qt::AlignRight));
        layout->addWidget(m_headers.back(), 1, column + 1);
    }
    for (Motor motor : BothMotors) {
        const std::size_t m = motorIndex(motor);
        m_motors[m] = createCell(self, colours[m], Qt::AlignLeft);
        m_motors[m]->setText(motorName(motor));
        layout->addWidget(m_motors[m], static_cast<int>(m) + 2, 0);
        for (int column = 0; column < MeasurementTexts::ColumnCount; ++column) {
            m_cells[m].push_back(createCell(self, colours[m], Qt::AlignRight));
            layout->addWidget(m_cells[m].back(), static_cast<int>(m) + 2, column + 1);
        }
    }
    for (Motor motor : BothMotors) {
        const std::size_t m = motorIndex(motor);
        m_differenceMotors[m] = createCell(self, colours[m], Qt::AlignLeft);
        m_differenceMotors[m]->setText(QStringLiteral("Δ") + motorName(motor));
        m_differenceMotors[m]->setVisible(m_reference.has_value());
        layout->addWidget(m_differenceMotors[m], static_cast<int>(m) + 4, 0);
        for (int column = 0; column < MeasurementTexts::ColumnCount; ++column) {
            m_differences[m].push_back(createCell(self, colours[m], Qt::AlignRight));
            m_differences[m].back()->setVisible(m_reference.has_value());
            layout->addWidget(m_differences[m].back(), static_cast<int>(m) + 4, column + 1);
        }
    }
    self->retranslate();
}

QLabel *MeasurementPanel::status() const
{
    makeTable();
    return m_status;
}

QLabel *MeasurementPanel::cell(Motor motor, int column) const
{
    makeTable();
    return m_cells.at(motorIndex(motor)).at(static_cast<std::size_t>(column));
}

QLabel *MeasurementPanel::differenceCell(Motor motor, int column) const
{
    makeTable();
    return m_differences.at(motorIndex(motor)).at(static_cast<std::size_t>(column));
}

void MeasurementPanel::setReference(const std::optional<Measurement> &reference)
{
    m_reference = reference;
    // A table not made yet shows them as it is made.
    for (Motor motor : BothMotors) {
        if (!m_status)
            break;
        m_differenceMotors[motorIndex(motor)]->setVisible(reference.has_value());
        for (int column = 0; column < MeasurementTexts::ColumnCount; ++column)
            differenceCell(motor, column)->setVisible(reference.has_value());
    }
    showFigures();
    fitFont();
}

QLabel *MeasurementPanel::header(int column) const
{
    makeTable();
    return m_headers.at(static_cast<std::size_t>(column));
}

void MeasurementPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        fitFont();
    }
    QFrame::changeEvent(event);
}

void MeasurementPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    fitFont();
}

bool MeasurementPanel::fits(const QFont &font) const
{
    const QFontMetrics metrics(font);
    const auto *grid = static_cast<const QGridLayout *>(layout());
    const QMargins margins = grid->contentsMargins();
    // With a reference the differences are as wide, and signed either way.
    std::vector<QStringList> widest;
    for (const StepFigures &figures : widestFigures(m_periodMs)) {
        widest.push_back(MeasurementTexts::row(figures, m_periodMs));
        if (m_reference) {
            const StepFigures none = noFigures();
            widest.push_back(MeasurementTexts::difference(none, figures, m_periodMs));
            widest.push_back(MeasurementTexts::difference(figures, none, m_periodMs));
        }
    }
    // The motor's letter, then each figure's column after a gap; the stretch column behind them,
    // which the progress line spans, has its gap too.
    int width = margins.left() + margins.right() + metrics.horizontalAdvance(QStringLiteral("M"))
              + grid->horizontalSpacing();
    for (int column = 0; column < MeasurementTexts::ColumnCount; ++column) {
        const auto c = static_cast<MeasurementTexts::Column>(column);
        int columnWidth = metrics.horizontalAdvance(MeasurementTexts::header(c));
        for (const QStringList &row : widest)
            columnWidth = std::max(columnWidth, metrics.horizontalAdvance(row[column]));
        width += grid->horizontalSpacing() + columnWidth;
    }
    const int lines = m_reference ? LinesWithReference : Lines;
    const int height = margins.top() + margins.bottom() + lines * metrics.height()
                     + (lines - 1) * grid->verticalSpacing();
    return width <= this->width() && height <= this->height();
}

void MeasurementPanel::fitFont()
{
    // The window's font is the least; half points up from there while the table still fits.
    QFont font = parentWidget() ? parentWidget()->font() : this->font();
    const qreal least = font.pointSizeF();
    QFont larger = font;
    for (larger.setPointSizeF(least + 0.5); larger.pointSizeF() <= LargestScale * least && fits(larger);
         larger.setPointSizeF(larger.pointSizeF() + 0.5))
        font = larger;
    if (font != this->font())
        setFont(font);
}

void MeasurementPanel::retranslate()
{
    // A table not made yet is made in the language of its time.
    if (!m_status)
        return;
    m_status->setAccessibleDescription(tr("Průběh měření"));
    for (int column = 0; column < MeasurementTexts::ColumnCount; ++column) {
        const auto c = static_cast<MeasurementTexts::Column>(column);
        header(column)->setText(MeasurementTexts::header(c));
        header(column)->setToolTip(MeasurementTexts::definition(c));
        for (Motor motor : BothMotors) {
            //: what a screen reader says of a figure's cell, e.g. "Náběh, motor A"
            cell(motor, column)
                ->setAccessibleDescription(tr("%1, motor %2").arg(MeasurementTexts::header(c), motorName(motor)));
            cell(motor, column)->setToolTip(MeasurementTexts::definition(c));
            //: what a screen reader says of a difference's cell, e.g. "Náběh, motor A, rozdíl od reference"
            differenceCell(motor, column)
                ->setAccessibleDescription(
                    tr("%1, motor %2, rozdíl od reference").arg(MeasurementTexts::header(c), motorName(motor)));
        }
    }
    showProgress();
    showFigures();
}

void MeasurementPanel::measurementStarted()
{
    m_note.clear();
    m_openedFile.clear();
    m_progress.start(m_pairsShown, MeasurementProgress::Clock::now());
    showProgress();
    startPolling();
}

void MeasurementPanel::recordsArrived()
{
    // Only a silence needs this: while measuring, the poll counts.
    if (m_progress.phase() != MeasurementProgress::Phase::NoAnswer)
        return;
    m_progress.observe(m_pairsReceived(), MeasurementProgress::Clock::now());
    if (m_progress.waiting()) {
        showProgress();
        startPolling();
    }
}

void MeasurementPanel::measurementOpened(const Measurement &measurement, const QString &fileName)
{
    measurementDrawn(measurement);
    m_openedFile = fileName;
    showProgress();
}

void MeasurementPanel::measurementDrawn(const Measurement &measurement)
{
    m_openedFile.clear();
    if (measurement.trigger())
        m_progress.finish();
    else
        m_progress.finishUntriggered();
    stopPolling();
    m_measurement = measurement;
    showProgress();
    showFigures();
    show();
}

void MeasurementPanel::measurementCancelled()
{
    m_progress.cancel();
    stopPolling();
    showProgress();
}

void MeasurementPanel::setNote(const QString &note)
{
    m_note = note;
    showProgress();
}

void MeasurementPanel::startPolling()
{
    if (m_poll)
        return;
    m_poll = new QTimer(this);
    m_poll->setInterval(PollMs);
    connect(m_poll, &QTimer::timeout, this, &MeasurementPanel::poll);
    m_poll->start();
}

void MeasurementPanel::poll()
{
    m_progress.observe(m_pairsReceived(), MeasurementProgress::Clock::now());
    if (!m_progress.waiting())
        stopPolling();
    showProgress();
}

void MeasurementPanel::stopPolling()
{
    if (!m_poll)
        return;
    m_poll->stop();
    // It may be the timer whose signal is being handled right now.
    m_poll->deleteLater();
    m_poll = nullptr;
}

void MeasurementPanel::showProgress()
{
    QString text = m_openedFile.isEmpty()
                     ? MeasurementTexts::progress(m_progress.phase(), m_progress.pairs(), m_progress.pairsShown())
                     //: the progress line after a measurement was opened from a file
                     : tr("Otevřeno: %1").arg(m_openedFile);
    if (!m_note.isEmpty())
        text = text.isEmpty() ? m_note : text + QStringLiteral(" · ") + m_note;
    if (text.isEmpty() && !m_status)
        return;
    makeTable();
    m_status->setToolTip(m_note);
    // An unchanged text is not set again: no repaint for a poll that saw nothing new.
    if (m_status->text() != text)
        m_status->setText(text);
    if (!text.isEmpty())
        show();
}

void MeasurementPanel::setSamplePeriod(std::optional<double> periodMs)
{
    if (periodMs == m_periodMs)
        return;
    m_periodMs = periodMs;
    fitFont();
    showFigures();
}

void MeasurementPanel::showFigures()
{
    // Filled as it is made.
    if (!m_status)
        return;
    const bool drawn = m_measurement.pairs().size() > 0;
    const MeasurementFigures figures = measurementFigures(m_measurement);
    const std::array<const StepFigures *, BothMotors.size()> motors{&figures.a, &figures.b};
    for (Motor motor : BothMotors) {
        const QStringList row = drawn ? MeasurementTexts::row(*motors[motorIndex(motor)], m_periodMs) : QStringList();
        for (int column = 0; column < MeasurementTexts::ColumnCount; ++column)
            cell(motor, column)->setText(row.value(column));
    }
    if (m_reference) {
        const MeasurementFigures reference = measurementFigures(*m_reference);
        const std::array<const StepFigures *, BothMotors.size()> references{&reference.a, &reference.b};
        for (Motor motor : BothMotors) {
            const std::size_t m = motorIndex(motor);
            const QStringList row = drawn ? MeasurementTexts::difference(*motors[m], *references[m], m_periodMs)
                                          : QStringList();
            for (int column = 0; column < MeasurementTexts::ColumnCount; ++column)
                differenceCell(motor, column)->setText(row.value(column));
        }
    }
    // Widened columns now, not at the next turn of the event loop: the frame painted with the
    // chart must not show a figure cut off. A hidden panel lays itself out as it is shown.
    if (!isHidden())
        layout()->activate();
}
