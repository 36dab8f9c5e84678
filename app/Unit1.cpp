#include "app/Unit1.h"

#include "app/ApplicationSetup.h"
#include "appcore/SamplePeriod.h"
#include "appcore/Settings.h"
#include "chart/Chart.h"
#include "display/ChartSettings.h"
#include "display/StepResponse.h"
#include "identification/PlantIdentification.h"
#include "journal/MeasurementHistory.h"
#include "journal/MeasurementJournal.h"
#include "journal/MeasurementOpening.h"
#include "range/RangeWindow.h"
#include "readout/MeasurementPanel.h"
#include "readout/ReferenceCurves.h"
#include "serial/SerialPort.h"
#include "tuning/ControllerTuning.h"
#include "widgets/EdgeAnchor.h"
#include "widgets/ErrorBox.h"
#include "widgets/FittingFont.h"
#include "widgets/HandlerGuard.h"
#include "widgets/LanguageMenu.h"
#include "widgets/PortComboBox.h"
#include "widgets/SharedShortcuts.h"
#include "widgets/SliderValueBox.h"
#include "widgets/TabOrder.h"
#include "widgets/TrackBarEvents.h"
#include "widgets/WindowCommand.h"
#include "widgets/WindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

TForm1 *Form1 = nullptr;
SampleStore Store;

namespace {

// The controls keep their places; below this the window scrolls instead of squeezing them.
constexpr QSize ClientExtent{737, 529};
constexpr QSize WindowSize{743, 551};
constexpr QRect PlynuleGeometry{248, 56, 97, 17};

QSlider *createMotorSlider(QWidget *client, int top)
{
    auto *slider = new QSlider(Qt::Horizontal, client);
    slider->setGeometry(80, top, 150, 45);
    slider->setRange(0, 255);
    slider->setValue(0);
    slider->setTickInterval(16);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setSingleStep(1);
    slider->setPageStep(2);
    return slider;
}

QPushButton *createButton(QWidget *client, int left, int top)
{
    auto *button = new QPushButton(client);
    button->setGeometry(left, top, 75, 25);
    return button;
}

// Labels are sized to their text by fitFontToControls, so a wider font never cuts them off.
QLabel *createLabel(QWidget *client, QPoint position)
{
    auto *label = new QLabel(client);
    label->move(position);
    return label;
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
{
    Form1 = this;
    setFont(designFont());
    createComponents(createScrollingClient());
    createMeasurementParts();
    createJournalParts();
    RangeAction = windowCommand(this, this, Plot, QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(RangeAction, &QAction::triggered, this, &TForm1::openRangeWindow);
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    Plot->addAction(separator);
    Languages = new LanguageMenu(this);
    Plot->addAction(Languages->menuAction());
    shareShortcuts(*this);
    setWatchedParts(*this, {Plot, Readout});
    retranslateUi();
    fitTexts();
    wireEvents();
    showPortState(false);
    m_tabOrder->firstEnabled()->setFocus();
    // The port that opened last, instead of COM1; the sliders always start at 0.
    if (const QString port = Settings().lastPort(); !port.isEmpty())
        PortSelect->setEditText(port);

    resize(WindowSize);
}

// The design's client area, scrolled when the window is smaller than it.
QWidget *TForm1::createScrollingClient()
{
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Only the controls take the keyboard; an invisible stop would swallow the first keys.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    auto *client = new QWidget;
    client->setMinimumSize(ClientExtent);
    scroll->setWidget(client);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return client;
}

// The export, the sample period and what reads it: the session, the readout, the identification
// and the tuning.
void TForm1::createMeasurementParts()
{
    Errors = new ErrorBox(this);
    Export = new MeasurementExport(this, Plot, *Errors);
    Period = new SamplePeriodSetting(this);
    // Each measurement records the period it was taken at.
    m_session->setSamplePeriodMs(Period->value());
    connect(Period, &SamplePeriodSetting::changed, this,
            [this](std::optional<double> ms) { m_session->setSamplePeriodMs(ms); });
    Identify = new PlantIdentification(this, Plot, Period);
    Readout->setSamplePeriod(Period->value());
    connect(Period, &SamplePeriodSetting::changed, Readout, &MeasurementPanel::setSamplePeriod);
    // In the chart's menu after "Identifikace…".
    Tuning = new ControllerTuning(this, Plot,
                                  [this]() -> const MeasurementIdentification & { return Identify->identification(); });
    Tuning->setSamplePeriod(Period->value());
    connect(Period, &SamplePeriodSetting::changed, Tuning, &ControllerTuning::setSamplePeriod);
}

// The journal, the files opened and the history of them, and the reference curves they and the
// tuning set.
void TForm1::createJournalParts()
{
    Journal = new MeasurementJournal(MeasurementJournal::defaultFolder(), this);
    connect(Journal, &MeasurementJournal::failed, this, [this](const QString &folder, const QString &reason) {
        Readout->setNote(tr("Deník měření se nevede: %1: %2").arg(QDir::toNativeSeparators(folder), reason));
    });
    Opening = new MeasurementOpening(this, Plot, *Errors);
    History = new MeasurementHistory(this, Plot, Journal, Opening);
    connect(Period, &SamplePeriodSetting::changed, History, &MeasurementHistory::setSamplePeriod);
    Reference = new ReferenceCurves(this, Plot);
    connect(Opening, &MeasurementOpening::opened, this, &TForm1::showOpenedMeasurement);
    connect(Opening, &MeasurementOpening::sweepOpened, this, &TForm1::showOpenedSweep);
    connect(Opening, &MeasurementOpening::referenceOpened, Reference, &ReferenceCurves::setReference);
    connect(Reference, &ReferenceCurves::changed, Readout, &MeasurementPanel::setReference);
    connect(Tuning, &ControllerTuning::referenceRequested, Reference, &ReferenceCurves::setReference);
}

TForm1::~TForm1()
{
    // The port drains and closes before anything it could report to is gone; the chart goes
    // before the containers its curves point into.
    delete ComPort;
    delete Plot;
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::createComponents(QWidget *client)
{
    Label1 = createLabel(client, {16, 56});
    Label2 = createLabel(client, {16, 112});
    Plot = new Chart(client);
    Plot->setGeometry(8, 160, 721, 361);
    // It keeps the distances to the right and bottom edges it has at the window's starting size.
    new EdgeAnchor(Plot, WindowSize);
    Label3 = createLabel(client, {8, 16});
    MotorA = createMotorSlider(client, 48);
    MotorB = createMotorSlider(client, 104);
    StartB = createButton(client, 248, 120);
    OtevriB = createButton(client, 160, 8);
    StopB = createButton(client, 248, 88);
    PrechodB = createButton(client, 336, 88);

    PortSelect = new PortComboBox(client);
    PortSelect->setGeometry(64, 8, 89, 21);
    PortSelect->setEditable(true);
    PortSelect->setInsertPolicy(QComboBox::NoInsert);
    PortSelect->addItems(
        {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")});
    PortSelect->setCurrentIndex(0);
    PortSelect->completer()->setCompletionMode(QCompleter::InlineCompletion);
    PortSelect->completer()->setCaseSensitivity(Qt::CaseInsensitive);

    ZavriB = createButton(client, 240, 8);
    Plynule = new QCheckBox(client);
    Plynule->setGeometry(PlynuleGeometry);
    // Under "Motor A:" and "Motor B:", left of the sliders: no designed control moves.
    MotorAValue = new SliderValueBox(MotorA, client);
    MotorAValue->setGeometry(16, 74, 56, 20);
    MotorBValue = new SliderValueBox(MotorB, client);
    MotorBValue->setGeometry(16, 130, 56, 20);
    Readout = new MeasurementPanel([] { return Store.SampleCount; }, SampleStore::PairsShown, client);
    Readout->setGeometry(424, 56, 305, 97);
    // Its table grows with the window's width; the chart below takes the height.
    new EdgeAnchor(Readout, WindowSize, Qt::Horizontal);

    ComPort = new SerialPort(this);
    ComPort->setDeviceName(QStringLiteral("COM2"));
    m_session = std::make_unique<ControllerSession>(*ComPort, Store);
    applyChartSettings(*Plot, ContainerA, ContainerB);

    // Screen readers name the sliders and the port box after these labels.
    Label1->setBuddy(MotorA);
    Label2->setBuddy(MotorB);
    Label3->setBuddy(PortSelect);

    m_tabOrder = std::make_unique<TabOrder>(QList<QWidget *>{MotorA, MotorAValue, MotorB, MotorBValue, StartB, OtevriB,
                                                             StopB, PrechodB, PortSelect, ZavriB, Plynule, Plot});
}

void TForm1::retranslateUi()
{
    setWindowTitle(tr("Měření přechodového děje"));
    Label1->setText(tr("Motor A:"));
    Label2->setText(tr("Motor B:"));
    Label3->setText(tr("COM port:"));
    // Read out as the slider beside it.
    MotorAValue->setAccessibleName(Label1->text());
    MotorBValue->setAccessibleName(Label2->text());
    StartB->setText(tr("Start"));
    OtevriB->setText(tr("Otevřít port"));
    StopB->setText(tr("Stop"));
    //: Starts a step-response measurement.
    PrechodB->setText(tr("Přechodovka"));
    ZavriB->setText(tr("Zavřít port"));
    //: Check box: every slider movement is applied at once.
    Plynule->setText(tr("Nastav. plynule"));
    applyChartTexts(*Plot);
    Export->retranslate();
    Identify->retranslate();
    Tuning->retranslate();
    Opening->retranslate();
    History->retranslate();
    Reference->retranslate();
    RangeAction->setText(tr("Pracovní rozsah…"));
}

void TForm1::fitTexts()
{
    // From the designed font and sizes again: texts of another language may be shorter.
    setFont(designFont());
    Plynule->setGeometry(PlynuleGeometry);
    fitFontToControls(*this);
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        fitTexts();
    }
    QWidget::changeEvent(event);
}

void TForm1::wireEvents()
{
    const auto onClick = [this](QPushButton *button, void (TForm1::*handler)(QObject *)) {
        connect(button, &QPushButton::clicked, this,
                [this, button, handler] { runGuarded(*Errors, [&] { (this->*handler)(button); }); });
    };
    onClick(OtevriB, &TForm1::OtevriBClick);
    onClick(ZavriB, &TForm1::ZavriBClick);
    onClick(StartB, &TForm1::StartBClick);
    onClick(StopB, &TForm1::StopBClick);
    onClick(PrechodB, &TForm1::PrechodBClick);
    // Enter after typing a port opens it, as the button would while it can.
    connect(PortSelect->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (OtevriB->isEnabled())
            OtevriB->click();
    });

    for (QSlider *slider : {MotorA, MotorB}) {
        connect(new TrackBarEvents(slider), &TrackBarEvents::changed, this,
                [this, slider] { runGuarded(*Errors, [&] { MotorAChange(slider); }); });
    }
    for (auto [box, slider] : {std::pair{MotorAValue, MotorA}, std::pair{MotorBValue, MotorB}}) {
        connect(box, &SliderValueBox::edited, this,
                [this, slider = slider] { runGuarded(*Errors, [&] { MotorAChange(slider); }); });
    }

    connect(ComPort, &SerialPort::rxChar, this,
            [this](int count) { runGuarded(*Errors, [&] { ComPortRxChar(ComPort, count); }); });
    // A device that vanished leaves the port closed; the window must not claim otherwise.
    connect(ComPort, &SerialPort::deviceLost, this, [this] {
        Journal->measurementEnded();
        Readout->measurementCancelled();
        showPortState(false);
    });
    connect(ComPort, &SerialPort::errorOccurred, Errors, &ErrorBox::show);
}

void TForm1::showPortState(bool open)
{
    m_tabOrder->setEnabled({{MotorA, open},
                            {MotorAValue, open},
                            {MotorB, open},
                            {MotorBValue, open},
                            {ZavriB, open},
                            {OtevriB, !open},
                            {StartB, open},
                            {StopB, open},
                            {PrechodB, open},
                            {Plynule, open}});
}

void TForm1::showEvent(QShowEvent *event)
{
    // Fitted to the screen and centred once, when the frame around the window is known. On a
    // small or scaled screen the design size may not fit: the window starts as large as the
    // screen allows, and the scroll area shows the rest.
    if (!m_placed) {
        m_placed = true;
        // Where it was last time, if that is still on a screen; else centred.
        const QScreen *screen = this->screen();
        if (screen && !restorePlacement(*this, Settings().windowGeometry())) {
            const QRect available = screen->availableGeometry();
            const QRect inner = geometry();
            QRect frame = frameGeometry();
            const QMargins frameMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                                        frame.right() - inner.right(), frame.bottom() - inner.bottom());
            const QSize fitting = size().boundedTo(available.size().shrunkBy(frameMargins));
            if (fitting != size()) {
                resize(fitting);
                frame = frameGeometry();
            }
            frame.moveCenter(available.center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The inside of the window, not its frame: a window manager frames a window placed by its
    // inside where it was, while a frame's corner given before the frame is known is taken for
    // the inside's and the window crept by the frame at every start.
    Settings().setWindowGeometry(geometry());
    QWidget::closeEvent(event);
}

SetpointSource TForm1::sliderPositions()
{
    // sliderPosition() is already the new position while a slider reports a change.
    return [this] {
        return Setpoints{static_cast<std::uint8_t>(MotorA->sliderPosition()),
                         static_cast<std::uint8_t>(MotorB->sliderPosition())};
    };
}

void TForm1::OtevriBClick(QObject *)
{
    Journal->measurementEnded();
    m_holdOpened = false;
    m_session->open(PortSelect->currentText());
    Settings().setLastPort(PortSelect->currentText());
    Readout->measurementCancelled();
    showPortState(true);
}

void TForm1::ZavriBClick(QObject *)
{
    m_session->close();
    Journal->measurementEnded();
    Readout->measurementCancelled();
    showPortState(false);
}

void TForm1::StartBClick(QObject *)
{
    m_session->start(sliderPositions());
}

void TForm1::StopBClick(QObject *)
{
    m_session->stop();
}

void TForm1::MotorAChange(QObject *)
{
    m_session->changeSetpoints(sliderPositions(), Plynule->isChecked());
}

void TForm1::PrechodBClick(QObject *)
{
    Journal->measurementEnded();
    m_holdOpened = false;
    m_session->trigger(sliderPositions());
    Readout->measurementStarted();
}

void TForm1::ComPortRxChar(QObject *, int)
{
    m_session->receive();
    if (m_holdOpened) {
        // Still the journal's: its late pairs belong in its file.
        if (Store.measurementComplete())
            Journal->measurementDrawn(currentMeasurement());
        return;
    }
    Readout->recordsArrived();
    if (Store.measurementComplete())
        ShowStepResponse();
}

Measurement TForm1::currentMeasurement() const
{
    return m_session->measurement();
}

void TForm1::showMeasurement(const Measurement &measurement)
{
    ShowStepResponse(*Plot, ContainerA, ContainerB, measurement);
    Export->setMeasurement(measurement);
    Readout->measurementDrawn(measurement);
    Identify->setMeasurement(measurement);
    Tuning->setMeasurement(measurement);
    Reference->setDrawn(measurement);
    Journal->measurementDrawn(measurement);
}

void TForm1::showOpenedMeasurement(const Measurement &measurement, const QString &path)
{
    // A measurement still coming in replaces the file once it is complete; one complete already
    // has had its turn.
    m_holdOpened = Store.measurementComplete();
    ShowStepResponse(*Plot, ContainerA, ContainerB, measurement);
    Export->setMeasurement(measurement, path);
    Readout->measurementOpened(measurement, QFileInfo(path).fileName());
    Identify->setMeasurement(measurement);
    Tuning->setMeasurement(measurement);
    Reference->setDrawn(measurement);
}

void TForm1::openRangeWindow()
{
    const bool first = !Range;
    if (first)
        Range = new RangeWindow(*m_session, this);
    showBeside(*Range, *this, first);
}

void TForm1::showOpenedSweep(const std::vector<Measurement> &steps, const QString &path)
{
    openRangeWindow();
    Range->showSweep(steps, path);
}

void ShowStepResponse()
{
    Form1->showMeasurement(Form1->currentMeasurement());
}
