// The identified models on the chart, the identification window, the chart's cursor and the
// sample period, on the real window offscreen with measurements from motor-sim's model.
#include "appcore/IdentificationTexts.h"
#include "appcore/Language.h"
#include "appcore/MeasurementTexts.h"
#include "appcore/SamplePeriod.h"
#include "appcore/Settings.h"
#include "chart/Chart.h"
#include "identification/PlantIdentification.h"
#include "readout/MeasurementPanel.h"
#include "SimulatorMeasurement.h"
#include "WindowTest.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTableWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// motor-sim's answer from rest to set-points a and b, as a trigger asked for it.
Measurement simulated(int a, int b)
{
    // The trigger carries the set-points and the current time, so the simulated answer looks to
    // the window like one a trigger asked for.
    const Setpoints setpoints{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
    return simulatorMeasurement(a, b, Measurement::Trigger{setpoints, std::chrono::system_clock::now()});
}

// Each test gets a fresh main window with the model curves hidden and no sample period, made
// active so that its shortcuts take the keys.
class IdentificationTest : public WindowTest {
protected:
    // The settings are reset and synced before the base SetUp, so the form it prepares reads the
    // defaults and not what an earlier test stored.
    void SetUp() override
    {
        // What an earlier test chose is remembered: each starts from the defaults.
        Settings settings;
        settings.setModelShown(false);
        settings.setSamplePeriod(std::nullopt);
        // Written out now, so that the separate Settings object the window reads sees these
        // values.
        settings.sync();
        WindowTest::SetUp();
        activate();
    }

    // The shortcuts go to the active window, as the operator's keys do.
    void activate()
    {
        form->activateWindow();
        // A failed wait ends only this helper; the test then goes on with an inactive window, so
        // its shortcut checks fail visibly.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // The defaults are stored again after the base TearDown, so whatever the window held while it
    // went, the next test does not inherit a shown model or a period.
    void TearDown() override
    {
        WindowTest::TearDown();
        Settings settings;
        settings.setModelShown(false);
        settings.setSamplePeriod(std::nullopt);
    }

    // The key comes as an int so that values kept in plain int fields, such as the chart's Step
    // table, can be passed straight in.
    static void press(QWidget *to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(to, static_cast<Qt::Key>(key), modifiers);
    }

    // The model curve's points at whole samples.
    static std::vector<std::pair<double, double>> samplePoints(const ChartCurve &curve)
    {
        std::vector<std::pair<double, double>> points;
        curve.binding().forEachPoint([&](double x, double y) {
            // The comparison is exact, which holds because sample positions are stored as whole
            // numbers.
            if (x == std::floor(x))
                points.emplace_back(x, y);
        });
        return points;
    }

    // This needs a live form; the fixture's form is replaced in some tests, and this always
    // follows the current one.
    PlantIdentification &identify() const { return *form->Identify; }
};

TEST_F(IdentificationTest, ModelsAreDrawnDashedAfterTheLoadOnlyWhileShownAndTheChoiceIsRemembered)
{
    QAction *toggle = identify().modelAction();
    EXPECT_TRUE(toggle->isCheckable());
    EXPECT_FALSE(toggle->isChecked()) << "off by default";
    EXPECT_EQ(toggle->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));

    const Measurement m = simulated(100, 150);
    form->showMeasurement(m);
    // The models are drawn only after the chart's load has been processed, so queued events must
    // run before the curves are checked.
    QApplication::processEvents();
    // The toggle is off, so a measurement alone must leave both model curves empty.
    EXPECT_FALSE(identify().modelCurve(0).drawsSomething());
    EXPECT_FALSE(identify().modelCurve(1).drawsSomething());

    // The shortcut goes through the active main window, as the operator's key would.
    press(form.get(), Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(toggle->isChecked());
    // The identification is computed again here, apart from the window, so the drawn curve is
    // checked against an independent result.
    const MeasurementIdentification expected = identifyMeasurement(m);
    const std::array<const CurveIdentification *, 2> motors{&expected.a, &expected.b};
    const std::array<std::span<const std::int32_t>, 2> drawn{m.drawn().a, m.drawn().b};
    for (int motor = 0; motor < 2; ++motor) {
        SCOPED_TRACE(motor);
        const ChartCurve &curve = identify().modelCurve(motor);
        EXPECT_EQ(curve.penStyle(), Qt::DashLine);
        EXPECT_EQ(curve.color(), form->Plot->curve(motor).color());
        EXPECT_EQ(curve.penWidth(), form->Plot->curve(motor).penWidth());
        // On every sample, the chosen model's value; within rounding and more of the data.
        const auto points = samplePoints(curve);
        // One point for each of the 80 samples, 0 to 79.
        ASSERT_EQ(points.size(), 80u);
        for (const auto &[x, y] : points) {
            // Each point must equal the chosen model evaluated at that sample.
            EXPECT_DOUBLE_EQ(y, motors[static_cast<std::size_t>(motor)]->model->at(x));
            // Each point must also lie within 3 counts of the measured sample: the models fit the
            // simulator's data closely.
            EXPECT_NEAR(y, drawn[static_cast<std::size_t>(motor)][static_cast<std::size_t>(x)], 3.0);
        }
    }
    // A new Settings object reads the stored value, which proves the choice was saved and not just
    // held by the action.
    EXPECT_TRUE(Settings().modelShown());

    // A new measurement: the chart's load leaves the models out; they follow after it.
    const Measurement next = simulated(60, 200);
    form->showMeasurement(next);
    // Right after showMeasurement and before any event runs, the old model must already be gone
    // and the new one not yet drawn.
    EXPECT_FALSE(identify().modelCurve(0).drawsSomething());
    QApplication::processEvents();
    ASSERT_TRUE(identify().modelCurve(1).drawsSomething());
    // The last whole-sample point, at sample 79, belongs to the new measurement's model for motor
    // B.
    EXPECT_DOUBLE_EQ(samplePoints(identify().modelCurve(1)).back().second, identifyMeasurement(next).b.model->at(79.0));

    // The next start shows them at once; switched off, they go.
    form = std::make_unique<TForm1>();
    form->show();
    activate();
    EXPECT_TRUE(identify().modelAction()->isChecked());
    form->showMeasurement(m);
    QApplication::processEvents();
    EXPECT_TRUE(identify().modelCurve(0).drawsSomething());
    // Triggering flips the checked state; the curves clear at once, with no event processing.
    identify().modelAction()->trigger();
    EXPECT_FALSE(identify().modelCurve(0).drawsSomething());
    EXPECT_FALSE(Settings().modelShown());
}

TEST_F(IdentificationTest, TheWindowTablesEveryMethodAndFollowsNewMeasurements)
{
    EXPECT_EQ(identify().windowAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    const Measurement m = simulated(100, 150);
    form->showMeasurement(m);
    press(form.get(), Qt::Key_I, Qt::ControlModifier);
    IdentificationWindow *window = identify().identificationWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Beside the main window where the screen has room for it, and on the screen.
    const QRect available = form->screen()->availableGeometry();
    // The "beside" rule is checked only when the space right of the main window fits the whole
    // window; otherwise only the on-screen rule applies.
    if (available.right() - form->frameGeometry().right() >= window->frameGeometry().width()) {
        EXPECT_GT(window->frameGeometry().left(), form->frameGeometry().right());
    }
    EXPECT_GE(window->frameGeometry().left(), available.left());

    // Each table must have 8 rows, one for each method in AllIdentificationMethods order, and 7
    // value columns. Each cell must match IdentificationTexts::cell with no period and the motor's
    // set-point passed as the input step, so a gain of about 100 counts for set-point 100 reads as
    // 1.
    auto check = [&](const Measurement &measurement, int setA, int setB) {
        const MeasurementIdentification expected = identifyMeasurement(measurement);
        const std::array<const CurveIdentification *, 2> motors{&expected.a, &expected.b};
        const std::array<double, 2> setpoints{double(setA), double(setB)};
        for (const Motor m : BothMotors) {
            const std::size_t motor = motorIndex(m);
            QTableWidget *table = window->table(m);
            ASSERT_EQ(table->rowCount(), 8);
            ASSERT_EQ(table->columnCount(), 7);
            for (int row = 0; row < 8; ++row) {
                const MethodValues &values = (*motors[motor])[AllIdentificationMethods[std::size_t(row)]];
                for (int column = 0; column < 7; ++column)
                    EXPECT_EQ(table->item(row, column)->text(),
                              IdentificationTexts::cell(values, IdentificationTexts::Column(column), std::nullopt,
                                                        setpoints[motor]))
                        << motor << " " << row << " " << column;
            }
            // The transfer function label must use the same model, motor letter, empty period and
            // set-point as the table.
            EXPECT_EQ(window->transferFunction(m)->text(),
                      IdentificationTexts::transferFunction(motors[motor]->model, QString(QLatin1Char(motorLetter(m))),
                                                            std::nullopt, setpoints[motor]));
        }
    };
    check(m, 100, 150);
    // Motor A rings (second order, gain 1 per set-point); B does not overshoot: no such row.
    EXPECT_TRUE(window->transferFunction(Motor::A)->text().startsWith(QStringLiteral("G_A(s) = 1,0")))
        << window->transferFunction(Motor::A)->text().toStdString();
    EXPECT_TRUE(window->transferFunction(Motor::A)->text().contains(QStringLiteral("s²")));
    // The dash is the text of an empty cell: B does not overshoot, so it has no damping.
    EXPECT_EQ(window->table(Motor::B)->item(7, IdentificationTexts::Damping)->text(), QStringLiteral("–"));
    // Row 2's header names the method together with its two percentages.
    EXPECT_EQ(window->table(Motor::A)->verticalHeaderItem(2)->text(), QStringLiteral("Smith (28,3 %, 63,2 %)"));

    const Measurement next = simulated(40, 90);
    form->showMeasurement(next);
    // A new measurement reaches the window only after the queued events run; the same checks then
    // hold for set-points 40 and 90.
    QApplication::processEvents();
    check(next, 40, 90);

    // Ctrl+C: both tables, tab-separated, each with its header and the model under it.
    press(window, Qt::Key_C, Qt::ControlModifier);
    // Empty lines are dropped, so only header, method and transfer-function lines are counted.
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // For each motor there is 1 header, 8 method rows and 1 transfer function, giving 2 × 10 = 20
    // lines.
    ASSERT_EQ(lines.size(), 2 * (1 + 8 + 1));
    EXPECT_EQ(lines[0], QStringLiteral("Motor A\tK\tT\tL\tn\tζ\tωn\tRMS"));
    EXPECT_EQ(lines[3].split(QLatin1Char('\t')).mid(1), [&] {
        QStringList cells;
        for (int column = 0; column < 7; ++column)
            cells << window->table(Motor::A)->item(2, column)->text();
        return cells;
    }());
    EXPECT_TRUE(lines[9].startsWith(QStringLiteral("G_A(s)")));
    EXPECT_EQ(lines[10].left(8), QStringLiteral("Motor B\t"));

    // Screen readers hear each cell with its method, column and motor.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(window->table(Motor::A));
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface *cell = table->tableInterface()->cellAt(2, IdentificationTexts::TimeConstant);
    ASSERT_NE(cell, nullptr);
    // The accessible name is made of the row header, the column name and the motor, followed by
    // the cell's own text.
    EXPECT_EQ(cell->text(QAccessible::Name),
              QStringLiteral("Smith (28,3 %, 63,2 %), T, motor A: ")
                  + window->table(Motor::A)->item(2, IdentificationTexts::TimeConstant)->text());
}

// A ramp on A is identified as an integrating plant and the window says so, beside the notes it
// shares with the command line.
TEST_F(IdentificationTest, TheWindowShowsTheNotesOfARamp)
{
    // A stays at 20 up to sample 3, then climbs by 2 a sample: 22 at sample 4 and 34 at sample 10.
    // It never levels off. B stays at 20 throughout.
    SampleStore store;
    for (int k = 0; k < SampleStore::PairsShown; ++k) {
        store.SamplesA[std::size_t(k)] = 20 + 2 * std::max(0, k - 3);
        store.SamplesB[std::size_t(k)] = 20;
    }
    store.SampleCount = SampleStore::PairsShown;
    // There is no trigger here, so no set-points are known; the measurement is shown as it is.
    form->showMeasurement(Measurement(store, std::nullopt, "ramp"));
    press(form.get(), Qt::Key_I, Qt::ControlModifier);
    IdentificationWindow *window = identify().identificationWindow();
    ASSERT_NE(window, nullptr);
    const QString notes = window->notes(Motor::A)->text();
    EXPECT_TRUE(window->notes(Motor::A)->isVisible());
    // The rising A must carry both the integrating note and the unsettled note.
    for (IdentificationNote note : {IdentificationNote::Integrating, IdentificationNote::Unsettled})
        EXPECT_TRUE(notes.contains(IdentificationTexts::note(note))) << notes.toStdString();
    // The flat B has no step worth identifying.
    EXPECT_TRUE(window->notes(Motor::B)->text().contains(IdentificationTexts::note(IdentificationNote::StepTooSmall)));
}

TEST_F(IdentificationTest, ThePeriodTurnsSamplesIntoTimeEverywhereAndIsRemembered)
{
    form->showMeasurement(simulated(100, 150));
    identify().windowAction()->trigger();
    IdentificationWindow *window = identify().identificationWindow();
    QLineEdit *field = window->periodField();
    // An empty field means no period, so times read in samples, which the " vz." suffix shows.
    EXPECT_TRUE(field->text().isEmpty());
    const QString riseInSamples = form->Readout->cell(Motor::A, MeasurementTexts::Rise)->text();
    EXPECT_TRUE(riseInSamples.endsWith(QStringLiteral(" vz."))) << riseInSamples.toStdString();

    field->setFocus();
    // The default language is Czech, so the decimal separator is a comma.
    QTest::keyClicks(field, QStringLiteral("2,5"));
    // Return commits the text. The period takes effect and is stored at once.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(form->Period->value(), 2.5);
    EXPECT_EQ(Settings().samplePeriod(), 2.5);
    const MeasurementIdentification id = identify().identification();
    EXPECT_EQ(form->Readout->cell(Motor::A, MeasurementTexts::Rise)->text(),
              MeasurementTexts::samples(measurementFigures(simulated(100, 150)).a.shape->riseTime, 2.5));
    EXPECT_TRUE(form->Readout->cell(Motor::A, MeasurementTexts::Rise)->text().endsWith(QStringLiteral(" ms")));
    // Row 0 is checked against the first-order fit's time constant converted with the new period.
    EXPECT_EQ(window->table(Motor::A)->item(0, IdentificationTexts::TimeConstant)->text(),
              IdentificationTexts::time(*id.a[IdentificationMethod::FirstOrderFit].timeConstant, 2.5));
    // With a period set, the natural frequency reads per second, in rad/s.
    EXPECT_TRUE(window->table(Motor::A)->item(1, IdentificationTexts::NaturalFrequency)->text().endsWith(" rad/s"));
    EXPECT_TRUE(window->transferFunction(Motor::A)->text().endsWith(QStringLiteral("(čas v s)")));

    // Remembered: the next start shows it in the field and in the read-out.
    form = std::make_unique<TForm1>();
    form->show();
    form->showMeasurement(simulated(100, 150));
    EXPECT_TRUE(form->Readout->cell(Motor::A, MeasurementTexts::Rise)->text().endsWith(QStringLiteral(" ms")));
    identify().windowAction()->trigger();
    window = identify().identificationWindow();
    EXPECT_EQ(window->periodField()->text(), QStringLiteral("2,5"));

    // Emptied: samples again.
    window->periodField()->setFocus();
    window->periodField()->selectAll();
    // The field is emptied and Return is pressed; the empty text clears the period instead of
    // being refused.
    QTest::keyClick(window->periodField(), Qt::Key_Delete);
    QTest::keyClick(window->periodField(), Qt::Key_Return);
    EXPECT_EQ(form->Period->value(), std::nullopt);
    EXPECT_TRUE(form->Readout->cell(Motor::A, MeasurementTexts::Rise)->text().endsWith(QStringLiteral(" vz.")));
    EXPECT_EQ(Settings().samplePeriod(), std::nullopt);
}

TEST_F(IdentificationTest, ThePeriodFieldRefusesWhatIsNotAPeriodAndKeepsTheLastGoodOne)
{
    const Measurement m = simulated(100, 150);
    form->showMeasurement(m);
    const double rise = measurementFigures(m).a.shape->riseTime;
    identify().windowAction()->trigger();
    IdentificationWindow *window = identify().identificationWindow();
    QLineEdit *field = window->periodField();
    field->setFocus();
    auto enter = [&](const QString &text) {
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };
    // 10 ms is valid and becomes the period in force, so the field carries no refusal mark.
    enter(QStringLiteral("10"));
    ASSERT_EQ(form->Period->value(), 10.0);
    EXPECT_FALSE(field->property("refused").toBool());

    // Entered: what is not a period from a microsecond to an hour leaves 10 ms in force.
    struct Case {
        const char *text;
        double inForce;
    };
    // Periods are in milliseconds. An hour is 3 600 000 ms and is taken, while one more
    // millisecond is refused. Negative numbers, zero, text, infinity and 1e9 are refused too. 0,25
    // is taken with the Czech comma.
    const Case cases[] = {{"-5", 10.0},  {"0", 10.0},       {"abc", 10.0},      {"inf", 10.0},
                          {"1e9", 10.0}, {"3600001", 10.0}, {"3600000", 3.6e6}, {"0,25", 0.25}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The period is reset to 10 before each case, so a refusal shows as 10 staying in force.
        enter(QStringLiteral("10"));
        ASSERT_EQ(form->Period->value(), 10.0);
        enter(QString::fromUtf8(c.text));
        // Only the two cases that are taken change the value, so "still 10" is the same as
        // "refused".
        const bool refused = c.inForce == 10.0;
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text)) << "the operator's text stays to be corrected";
        EXPECT_EQ(form->Period->value(), c.inForce);
        EXPECT_EQ(Settings().samplePeriod(), c.inForce);
        // The read-out follows the period in force, not the typed text.
        EXPECT_EQ(form->Readout->cell(Motor::A, MeasurementTexts::Rise)->text(),
                  MeasurementTexts::samples(rise, c.inForce));
        // A refusal must show three ways at once: the property, a bordered style and a tooltip
        // naming the allowed range.
        EXPECT_EQ(field->property("refused").toBool(), refused);
        EXPECT_EQ(field->styleSheet().contains(QStringLiteral("border")), refused);
        EXPECT_EQ(field->toolTip().contains(QStringLiteral("nejvýše")), refused) << field->toolTip().toStdString();
    }

    // Mended, the frame goes; left with a refused text, the period in force comes back.
    enter(QStringLiteral("x"));
    ASSERT_TRUE(field->property("refused").toBool());
    // Any edit of a refused text clears the mark before it is entered again.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(field->property("refused").toBool());
    enter(QStringLiteral("x"));
    ASSERT_TRUE(field->property("refused").toBool());
    // The focus leaving by Tab, as Qt tells the field (offscreen the main window keeps the activation).
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
    // Leaving a refused text puts back the period in force, 0,25 from the last case, and the mark
    // goes with it.
    EXPECT_EQ(field->text(), QStringLiteral("0,25"));
    EXPECT_FALSE(field->property("refused").toBool());
    EXPECT_EQ(form->Period->value(), 0.25);

    // The language's own decimal separator.
    applyLanguage(Language::English);
    QApplication::processEvents();
    const QString english = field->text();
    applyLanguage(Language::Czech);
    QApplication::processEvents();
    EXPECT_EQ(english, QStringLiteral("0.25"));
    EXPECT_EQ(field->text(), QStringLiteral("0,25"));
}

// Typed key by key, "1" and "12" are numbers on the way to "125": only the entered text is taken,
// once, and nothing shows a time before it.
TEST_F(IdentificationTest, ThePeriodIsTakenWhenEnteredNotKeyByKey)
{
    form->showMeasurement(simulated(100, 150));
    identify().windowAction()->trigger();
    IdentificationWindow *window = identify().identificationWindow();
    QLineEdit *field = window->periodField();
    // The spy counts every change of the period, to prove that typing alone emits nothing.
    QSignalSpy changes(form->Period, &SamplePeriodSetting::changed);
    const QString tInSamples = window->table(Motor::A)->item(0, IdentificationTexts::TimeConstant)->text();
    field->setFocus();
    for (const char *typed : {"1", "12", "125"}) {
        SCOPED_TRACE(typed);
        // Only the last character of each string is typed, so the field grows from 1 to 12 to 125.
        QTest::keyClicks(field, QString::fromLatin1(typed).right(1));
        EXPECT_EQ(field->text(), QString::fromLatin1(typed));
        // While the text is only being typed, no period is in force and every time still reads in
        // samples.
        EXPECT_EQ(form->Period->value(), std::nullopt);
        EXPECT_EQ(window->table(Motor::A)->item(0, IdentificationTexts::TimeConstant)->text(), tInSamples);
        EXPECT_TRUE(form->Readout->cell(Motor::A, MeasurementTexts::Rise)->text().endsWith(QStringLiteral(" vz.")));
    }
    EXPECT_EQ(changes.count(), 0);
    // The keypad's Enter commits just as Return does in the other tests.
    QTest::keyClick(field, Qt::Key_Enter);
    ASSERT_EQ(changes.count(), 1);
    // The signal's single argument is the new optional period, 125 ms.
    EXPECT_EQ(changes.front().front().value<std::optional<double>>(), 125.0);
    EXPECT_EQ(form->Period->value(), 125.0);
    EXPECT_EQ(window->table(Motor::A)->item(0, IdentificationTexts::TimeConstant)->text(),
              IdentificationTexts::time(
                  *identify().identification().a[IdentificationMethod::FirstOrderFit].timeConstant, 125.0));

    // Typed again and left unfinished by a new measurement: the text stays for Enter.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("2"));
    form->showMeasurement(simulated(40, 90));
    QApplication::processEvents();
    EXPECT_EQ(field->text(), QStringLiteral("2"));
    // A new measurement neither takes the half-typed text nor discards it, and no further change
    // is signalled.
    EXPECT_EQ(form->Period->value(), 125.0);
    EXPECT_EQ(changes.count(), 1);
}

// The smallest screen the program supports is 640 × 512 px: the window fits it in either language,
// with times in ms (wider than samples), every table whole and no text cut. It was 691 px wide,
// the longest method names on one line each.
TEST_F(IdentificationTest, TheWindowFitsA640PxScreenInEitherLanguage)
{
    form->showMeasurement(simulated(100, 150));
    // With a period, times read in ms, which are wider than samples, so the width check is made on
    // the harder case.
    form->Period->setValue(10.0);
    identify().windowAction()->trigger();
    IdentificationWindow *window = identify().identificationWindow();
    for (Language language : {Language::Czech, Language::English}) {
        SCOPED_TRACE(static_cast<int>(language));
        applyLanguage(language);
        QApplication::processEvents();
        // The window is resized to its new hint after the language change, and the bounds are
        // checked on that size.
        window->adjustSize();
        EXPECT_LE(window->sizeHint().width(), 640);
        EXPECT_LE(window->minimumSizeHint().width(), 640);
        EXPECT_LE(window->width(), 640);
        // Taller than 512 px it would run off the screen: it scrolls instead, never sideways.
        EXPECT_LE(window->height(), 470);
        const auto *scroll = window->findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        for (const Motor motor : BothMotors) {
            const QTableWidget *table = window->table(motor);
            // Each table is wide enough for its row header and all its columns, so it needs no
            // scroll bar of its own.
            EXPECT_GE(table->width(), table->verticalHeader()->width() + table->horizontalHeader()->length());
            EXPECT_LE(table->geometry().right(), window->contentsRect().right());
            // The row header is not narrower than its hint, so no method name is cut.
            EXPECT_GE(table->verticalHeader()->width(), table->verticalHeader()->sizeHint().width());
            for (const QLabel *label : {window->transferFunction(motor), window->notes(motor)}) {
                EXPECT_LE(label->geometry().right(), window->contentsRect().right());
                // A label is tall enough for its text at its width. heightForWidth is used when
                // the label wraps (a positive value); otherwise sizeHint is used.
                EXPECT_GE(label->height(), label->heightForWidth(label->width()) > 0
                                               ? label->heightForWidth(label->width())
                                               : label->sizeHint().height());
            }
        }
    }
    // Czech is restored because the other tests expect Czech texts.
    applyLanguage(Language::Czech);
}

TEST_F(IdentificationTest, CtrlCCopiesTheTablesWhereverTheFocusIsButOnASelectedText)
{
    form->showMeasurement(simulated(100, 150));
    identify().windowAction()->trigger();
    IdentificationWindow *window = identify().identificationWindow();
    // Ctrl+C is a shortcut of this window, so the window must be active for it to act.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QClipboard *clipboard = QGuiApplication::clipboard();

    // The first focus of a new window is the empty period field.
    for (QWidget *focus :
         {static_cast<QWidget *>(window->periodField()), static_cast<QWidget *>(window->table(Motor::A)),
          static_cast<QWidget *>(window->table(Motor::B)),
          static_cast<QWidget *>(window->transferFunction(Motor::B))}) {
        SCOPED_TRACE(focus->metaObject()->className());
        focus->setFocus();
        // The clipboard is preset, so a copy that does nothing leaves "older" and fails the check.
        clipboard->setText(QStringLiteral("older"));
        press(focus, Qt::Key_C, Qt::ControlModifier);
        // Wherever the focus is, the copy is the tables' text, the same as the window's tableText.
        EXPECT_EQ(clipboard->text(), window->tableText());
    }

    // A selected text in the field is what is copied.
    QLineEdit *field = window->periodField();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("12,5"));
    // The selection covers the first two characters of "12,5", so the field's own copy takes over
    // and yields "12".
    field->setSelection(0, 2);
    press(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("12"));
}

TEST_F(IdentificationTest, ThePointerAndTheArrowKeysReadTheSamplesAndModels)
{
    // The chart takes no focus until it has data.
    EXPECT_EQ(form->Plot->focusPolicy(), Qt::NoFocus) << "nothing to read before a measurement";
    const Measurement m = simulated(100, 150);
    form->showMeasurement(m);
    QApplication::processEvents();
    Chart *chart = form->Plot;

    // The pointer over sample 12 (a little beside it) reads that sample.
    const QPointF at = chart->mapToWidget(12.3, 50.0);
    QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    ASSERT_EQ(chart->cursorX(), 12.0);
    const auto a = m.drawn().a[12], b = m.drawn().b[12];
    EXPECT_EQ(chart->cursorText(), QStringLiteral("Vzorek 12\nMotor A: %1\nMotor B: %2").arg(a).arg(b));
    QAccessibleInterface *readable = QAccessible::queryAccessibleInterface(chart);
    // The accessible value repeats the cursor text, so screen readers read the same thing.
    EXPECT_EQ(readable->text(QAccessible::Value), chart->cursorText());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart, &leave);
    EXPECT_EQ(chart->cursorX(), std::nullopt);

    // Tab reaches the chart once it has data; the arrows move the cursor sample by sample.
    form->Plynule->setEnabled(true);
    form->Plynule->setFocus();
    press(form->Plynule, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), chart);
    struct Step {
        int key;
        std::optional<double> x;
    };
    // The first Right, with no cursor yet, lands on sample 0. Left at 0 stays at 0. End goes to
    // the last sample, 79, and Right stays there. Home returns to 0 and Escape removes the cursor.
    const Step steps[] = {{Qt::Key_Right, 0}, {Qt::Key_Right, 1},  {Qt::Key_Left, 0}, {Qt::Key_Left, 0},
                          {Qt::Key_End, 79},  {Qt::Key_Right, 79}, {Qt::Key_Home, 0}, {Qt::Key_Escape, std::nullopt}};
    for (const Step &step : steps) {
        press(chart, step.key);
        EXPECT_EQ(chart->cursorX(), step.x) << step.key;
    }

    // With the models shown, their values there too; with the period, the sample's time.
    identify().modelAction()->setChecked(true);
    form->Period->setValue(10.0);
    press(chart, Qt::Key_End);
    const MeasurementIdentification id = identifyMeasurement(m);
    // Sample 79 at 10 ms is 790 ms. The model lines follow the measured lines, each formatted as a
    // level.
    EXPECT_EQ(chart->cursorText(),
              QStringLiteral("Vzorek 79 (790 ms)\nMotor A: %1\nMotor B: %2\nModel A: %3\nModel B: %4")
                  .arg(m.drawn().a[79])
                  .arg(m.drawn().b[79])
                  .arg(IdentificationTexts::level(id.a.model->at(79.0)))
                  .arg(IdentificationTexts::level(id.b.model->at(79.0))));
}

TEST(IdentificationTexts, TransferFunctionsAndTimes)
{
    ProcessModel first;
    first.kind = ProcessModel::Kind::FirstOrder;
    first.gain = 150.0;
    first.timeConstant = 8.0;
    first.deadTime = 3.0;
    ProcessModel second;
    second.kind = ProcessModel::Kind::SecondOrder;
    second.gain = 100.0;
    second.damping = 0.3;
    second.naturalFrequency = 0.25;
    ProcessModel noDelay = first;
    // A dead time of 0.001 samples is small enough that the exponential is left out of the text.
    noDelay.deadTime = 0.001;
    ProcessModel ramp;
    ramp.kind = ProcessModel::Kind::Integrating;
    // An integrating gain counts per sample, so the slope is in counts a sample.
    ramp.gain = 2.0; // counts a sample
    ramp.deadTime = 3.0;

    struct Case {
        const char *name;
        std::optional<ProcessModel> model;
        std::optional<double> periodMs;
        double inputStep;
        QString text;
    };
    // Negative exponents use the Unicode minus sign, not a hyphen.
    const QString minus(QChar(0x2212));
    // With no period the times stay in samples. With 10 ms a sample they become seconds: a dead
    // time of 3 is 0,030 s and a time constant of 8 is 0,080 s. The gain is divided by the input
    // step, so 150 / 150 = 1,00. For the second order, 1/0.25² = 16 and 2 · 0.3 / 0.25 = 2.4.
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt, 1.0, QStringLiteral("–")},
        {"first order in samples, gain in counts", first, std::nullopt, 1.0,
         QStringLiteral("G_A(s) = 150·e^(") + minus + QStringLiteral("3,00 s) / (8,00 s + 1) (čas ve vzorcích)")},
        {"the same per set-point, 10 ms a sample", first, 10.0, 150.0,
         QStringLiteral("G_A(s) = 1,00·e^(") + minus + QStringLiteral("0,030 s) / (0,080 s + 1) (čas v s)")},
        {"no dead time", noDelay, std::nullopt, 1.0, QStringLiteral("G_A(s) = 150 / (8,00 s + 1) (čas ve vzorcích)")},
        {"second order in time constants: 1/wn^2 = 16, 2 zeta/wn = 2.4", second, std::nullopt, 100.0,
         QStringLiteral("G_A(s) = 1,00 / (16,0 s² + 2,40 s + 1) (čas ve vzorcích)")},
        {"integrating in samples", ramp, std::nullopt, 1.0,
         QStringLiteral("G_A(s) = 2,00·e^(") + minus + QStringLiteral("3,00 s) / s (čas ve vzorcích)")},
        // 2 counts a sample at 10 ms a sample are 200 counts a second, 2.00 per set-point count of 100.
        {"integrating per set-point, 10 ms a sample", ramp, 10.0, 100.0,
         QStringLiteral("G_A(s) = 2,00·e^(") + minus + QStringLiteral("0,030 s) / s (čas v s)")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IdentificationTexts::transferFunction(c.model, QStringLiteral("A"), c.periodMs, c.inputStep), c.text)
            << c.name;

    // Samples get two decimals. 12.3456 × 10 ms is 123.456 ms, shown as 123 ms. 120 samples make
    // 1200 ms, shown as 1,20 s. NaN shows as the dash.
    EXPECT_EQ(IdentificationTexts::time(12.3456, std::nullopt), QStringLiteral("12,35 vz."));
    EXPECT_EQ(IdentificationTexts::time(12.3456, 10.0), QStringLiteral("123 ms"));
    EXPECT_EQ(IdentificationTexts::time(120.0, 10.0), QStringLiteral("1,20 s"));
    EXPECT_EQ(IdentificationTexts::time(std::nan(""), 10.0), QStringLiteral("–"));
}

} // namespace
