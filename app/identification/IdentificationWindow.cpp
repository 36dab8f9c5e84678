#include "identification/IdentificationWindow.h"

#include "appcore/IdentificationTexts.h"
#include "appcore/SamplePeriod.h"
#include "display/CurveColours.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int Rows = static_cast<int>(IdentificationMethodCount);
constexpr int Columns = IdentificationTexts::ColumnCount;

QString letter(Motor motor)
{
    return QString(QLatin1Char(motorLetter(motor)));
}

// A method's name as its row's header shows it: a long one on two lines, its points or what
// follows its colon on the second, so that the window fits a screen 640 px wide.
QString rowName(IdentificationMethod method)
{
    QString name = IdentificationTexts::methodName(method);
    if (name.size() <= 30)
        return name;
    qsizetype space = name.indexOf(QStringLiteral(" ("));
    if (space < 0 && name.contains(QStringLiteral(": ")))
        space = name.indexOf(QStringLiteral(": ")) + 1;
    if (space > 0)
        name[space] = QLatin1Char('\n');
    return name;
}

// The table as large as its cells, so that the whole of it shows without scrolling.
void fitTable(QTableWidget *table)
{
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    const int frame = 2 * table->frameWidth();
    table->setFixedSize(table->verticalHeader()->sizeHint().width() + table->horizontalHeader()->length() + frame,
                        table->horizontalHeader()->sizeHint().height() + table->verticalHeader()->length() + frame);
}

// A motor's table of figures: read-only, every cell there from the start for fill() to word.
QTableWidget *newFiguresTable(int rows, int columns, QWidget *parent)
{
    auto *table = new QTableWidget(rows, columns, parent);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int row = 0; row < rows; ++row) {
        table->setVerticalHeaderItem(row, new QTableWidgetItem);
        for (int column = 0; column < columns; ++column) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
    }
    for (int column = 0; column < columns; ++column)
        table->setHorizontalHeaderItem(column, new QTableWidgetItem);
    return table;
}

} // namespace

IdentificationWindow::IdentificationWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    // Both motors' tables are taller than the smallest screen (512 px): the window scrolls
    // rather than running off it.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_content = new QWidget;
    m_scroll->setWidget(m_content);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    auto *layout = new QVBoxLayout(m_content);
    addPeriodRow(*layout);
    for (const Motor motor : BothMotors)
        addMotor(*layout, motorIndex(motor));
    layout->addStretch(1);

    auto *copyAction = new QAction(this);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutContext(Qt::WindowShortcut);
    connect(copyAction, &QAction::triggered, this, &IdentificationWindow::copy);
    addAction(copyAction);

    retranslate();
    fill();
}

QSize IdentificationWindow::sizeHint() const
{
    // 512 px less a title bar.
    constexpr int MostHeight = 470;
    const QSize content = m_content->sizeHint();
    return {content.width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this),
            std::min(content.height(), MostHeight)};
}

void IdentificationWindow::addPeriodRow(QVBoxLayout &layout)
{
    auto *periodRow = new QHBoxLayout;
    m_periodLabel = new QLabel(this);
    m_period = new QLineEdit(this);
    m_period->setMaximumWidth(100);
    m_periodLabel->setBuddy(m_period);
    m_periodUnit = new QLabel(QStringLiteral("ms"), this);
    periodRow->addWidget(m_periodLabel);
    periodRow->addWidget(m_period);
    periodRow->addWidget(m_periodUnit);
    periodRow->addStretch(1);
    layout.addLayout(periodRow);
    connect(m_period, &QLineEdit::textEdited, this, &IdentificationWindow::periodTyped);
    connect(m_period, &QLineEdit::returnPressed, this, &IdentificationWindow::periodEntered);
    m_period->installEventFilter(this);
}

// A motor's title, its table, its transfer function and its notes, one under another.
void IdentificationWindow::addMotor(QVBoxLayout &layout, std::size_t m)
{
    m_titles[m] = new QLabel(this);
    QFont bold = m_titles[m]->font();
    bold.setBold(true);
    m_titles[m]->setFont(bold);
    layout.addWidget(m_titles[m]);

    QTableWidget *table = newFiguresTable(Rows, Columns, this);
    table->installEventFilter(this);
    m_tables[m] = table;
    m_titles[m]->setBuddy(table);
    layout.addWidget(table);

    m_models[m] = new QLabel(this);
    m_models[m]->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_models[m]->installEventFilter(this);
    layout.addWidget(m_models[m]);
    m_notes[m] = new QLabel(this);
    m_notes[m]->setWordWrap(true);
    layout.addWidget(m_notes[m]);
}

IdentificationWindow::~IdentificationWindow()
{
    // The children go in QWidget's destructor, after this one: the field's focus leaving then
    // must not reach a window that is no longer one.
    m_period->disconnect(this);
    for (QObject *watched : findChildren<QWidget *>())
        watched->removeEventFilter(this);
}

void IdentificationWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The language's own decimal separator.
        showPeriod();
        fill();
    }
    QWidget::changeEvent(event);
}

void IdentificationWindow::retranslate()
{
    setWindowTitle(tr("Identifikace"));
    m_periodLabel->setText(tr("Perioda vzorkování:"));
    //: Shown in the empty period field: times are then in samples.
    m_period->setPlaceholderText(tr("vzorky"));
    showPeriodState();
    for (const Motor motor : BothMotors) {
        const std::size_t m = motorIndex(motor);
        m_titles[m]->setText(tr("Motor %1").arg(letter(motor)));
        m_tables[m]->setAccessibleName(tr("Identifikace, motor %1").arg(letter(motor)));
        for (int row = 0; row < Rows; ++row)
            m_tables[m]->verticalHeaderItem(row)->setText(
                rowName(AllIdentificationMethods[static_cast<std::size_t>(row)]));
        for (int column = 0; column < Columns; ++column)
            m_tables[m]->horizontalHeaderItem(column)->setText(
                IdentificationTexts::header(static_cast<IdentificationTexts::Column>(column)));
    }
}

void IdentificationWindow::display(const Shown &shown, std::optional<double> periodMs)
{
    m_shown = shown;
    setPeriod(periodMs);
    fill();
}

void IdentificationWindow::setPeriod(std::optional<double> periodMs)
{
    // What the operator is typing stays until it is entered or left.
    if (periodMs == m_periodMs && !m_periodRefused)
        return;
    m_periodMs = periodMs;
    showPeriod();
    fill();
}

// Mended: no longer the text that was refused.
void IdentificationWindow::periodTyped()
{
    if (m_periodRefused) {
        m_periodRefused = false;
        showPeriodState();
    }
}

// Enter: a text that is a period (or none) is the period in force; another is refused, said so,
// and stays to be mended.
void IdentificationWindow::periodEntered()
{
    const QString text = m_period->text();
    const std::optional<double> period = SamplePeriod::parse(text);
    if (!period && !text.trimmed().isEmpty()) {
        m_periodRefused = true;
        showPeriodState();
        return;
    }
    const bool changed = period != m_periodMs;
    m_periodMs = period;
    showPeriod();
    if (!changed)
        return;
    fill();
    emit periodEdited(period);
}

// Left: a period is taken as on Enter; what is not one gives way to the period in force.
void IdentificationWindow::periodLeft()
{
    const QString text = m_period->text();
    if (SamplePeriod::parse(text) || text.trimmed().isEmpty())
        periodEntered();
    else
        showPeriod();
}

void IdentificationWindow::showPeriod()
{
    m_periodRefused = false;
    m_period->setText(SamplePeriod::text(m_periodMs));
    showPeriodState();
}

void IdentificationWindow::showPeriodState()
{
    m_period->setProperty("refused", m_periodRefused);
    m_period->setStyleSheet(m_periodRefused ? QStringLiteral("QLineEdit { border: 2px solid #d00000; }") : QString());
    if (m_periodRefused) {
        //: %1 the largest period, in ms
        m_period->setToolTip(
            tr("Perioda musí být kladné číslo nejvýše %1 ms; platí dál %2.")
                .arg(QLocale().toString(SamplePeriod::LargestMs, 'f', 0),
                     m_periodMs ? tr("%1 ms").arg(SamplePeriod::text(m_periodMs)) : tr("časy ve vzorcích")));
    } else {
        m_period->setToolTip(tr("Délka jednoho vzorku v milisekundách; prázdné pole: časy ve vzorcích."));
    }
}

void IdentificationWindow::fill()
{
    for (const Motor motor : BothMotors) {
        const std::size_t m = motorIndex(motor);
        const CurveIdentification *id = nullptr;
        if (m_shown.identification)
            id = motor == Motor::A ? &m_shown.identification->a : &m_shown.identification->b;
        const double inputStep = m_shown.inputStep[m];
        QTableWidget *table = m_tables[m];
        for (int row = 0; row < Rows; ++row) {
            const IdentificationMethod method = AllIdentificationMethods[static_cast<std::size_t>(row)];
            const MethodValues values = id ? (*id)[method] : MethodValues{};
            for (int column = 0; column < Columns; ++column) {
                const auto c = static_cast<IdentificationTexts::Column>(column);
                const QString text = IdentificationTexts::cell(values, c, m_periodMs, inputStep);
                QTableWidgetItem *item = table->item(row, column);
                item->setText(text);
                item->setToolTip(IdentificationTexts::definition(c, m_periodMs));
                //: A cell for screen readers: %1 the method, %2 the column, %3 the motor, %4 the value.
                item->setData(Qt::AccessibleTextRole, tr("%1, %2, motor %3: %4")
                                                          .arg(IdentificationTexts::methodName(method),
                                                               IdentificationTexts::header(c), letter(motor), text));
            }
        }
        m_titles[m]->setStyleSheet(QStringLiteral("color: %1")
                                       .arg((motor == Motor::A ? CurveColours::MotorA : CurveColours::MotorB)
                                                .darker(motor == Motor::A ? 100 : 160)
                                                .name()));
        m_models[m]->setText(
            IdentificationTexts::transferFunction(id ? id->model : std::nullopt, letter(motor), m_periodMs, inputStep));
        QStringList notes;
        if (id) {
            for (IdentificationNote note : id->notes)
                notes << IdentificationTexts::note(note);
        }
        m_notes[m]->setText(notes.join(QLatin1Char('\n')));
        m_notes[m]->setVisible(!notes.isEmpty());
        fitTable(table);
    }
    // Never narrower than the tables: the window scrolls up and down, never sideways.
    m_scroll->setMinimumWidth(m_content->minimumSizeHint().width()
                              + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

QString IdentificationWindow::tableText() const
{
    QStringList lines;
    for (const Motor motor : BothMotors) {
        const std::size_t m = motorIndex(motor);
        const QTableWidget *table = m_tables[m];
        QStringList header{m_titles[m]->text()};
        for (int column = 0; column < Columns; ++column)
            header << table->horizontalHeaderItem(column)->text();
        lines << header.join(QLatin1Char('\t'));
        for (int row = 0; row < Rows; ++row) {
            QStringList cells{IdentificationTexts::methodName(AllIdentificationMethods[static_cast<std::size_t>(row)])};
            for (int column = 0; column < Columns; ++column)
                cells << table->item(row, column)->text();
            lines << cells.join(QLatin1Char('\t'));
        }
        lines << m_models[m]->text();
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void IdentificationWindow::copy()
{
    QApplication::clipboard()->setText(tableText());
}

bool IdentificationWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_period && event->type() == QEvent::FocusOut)
        periodLeft();
    // The field, the tables and the labels take Ctrl+C for themselves, and copy nothing where
    // nothing is selected: there it is the window's copy. The key is claimed before it can
    // become a shortcut, then copies.
    const bool copyKey = (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
                      && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy);
    if (copyKey) {
        const bool selected = watched == m_period             ? m_period->hasSelectedText()
                            : qobject_cast<QLabel *>(watched) ? static_cast<QLabel *>(watched)->hasSelectedText()
                                                              : false;
        if (!selected) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                copy();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
