#include "appcore/MeasurementTexts.h"
#include "readout/MeasurementPanel.h"
#include "SimulatedController.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

using namespace std::chrono_literals;

class ReadoutTest : public WindowTest {
protected:
    QString status() const { return form->Readout->status()->text(); }
    std::string statusText() const { return status().toStdString(); }

    // Every text the progress line shows until `done` holds, in order, each once.
    QStringList statusesUntil(const std::function<bool()> &done, std::chrono::milliseconds limit)
    {
        QStringList seen{status()};
        waitFor(
            [&] {
                if (seen.last() != status())
                    seen << status();
                return done();
            },
            limit);
        return seen;
    }

    // The poll timer is gone for good, not just stopped.
    bool noTimerLeft()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !form->Readout->polling() && form->Readout->findChildren<QTimer *>().isEmpty();
    }

    void measure(const SimulatedController &controller, int a, int b)
    {
        openPort(controller.path());
        ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
        form->MotorA->setValue(a);
        form->MotorB->setValue(b);
        form->PrechodB->click();
    }
};

TEST_F(ReadoutTest, ProgressCountsUpToDoneAndTheFiguresFollowTheModel)
{
    EXPECT_FALSE(form->Readout->isVisible()) << "nothing to read out before the first measurement";
    EXPECT_EQ(statusText(), "");
    EXPECT_EQ(form->Readout->cell(Motor::A, MeasurementTexts::Final)->text().toStdString(), "");

    SimulatedController controller({});
    ASSERT_FALSE(controller.path().empty());
    measure(controller, 150, 150);
    ASSERT_TRUE(form->Readout->isVisible());

    const QStringList seen = statusesUntil([&] { return status() == QStringLiteral("Hotovo"); }, 5s);
    ASSERT_EQ(seen.first().toStdString(), "Měření… 0/80");
    ASSERT_EQ(seen.last().toStdString(), "Hotovo") << seen.join(QStringLiteral(" | ")).toStdString();
    // At line speed the pairs take about 0.4 s: the count is seen growing on the way.
    int previous = 0;
    static const QRegularExpression counting(QStringLiteral("^Měření… (\\d+)/80$"));
    for (const QString &text : seen.mid(1, seen.size() - 2)) {
        const auto match = counting.match(text);
        ASSERT_TRUE(match.hasMatch()) << text.toStdString();
        EXPECT_GT(match.captured(1).toInt(), previous);
        previous = match.captured(1).toInt();
    }
    EXPECT_GE(seen.size(), 4) << "too few counts seen: " << seen.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(form->ContainerA.rowCount(), 80) << "the line says done in the event that loads the chart";
    EXPECT_TRUE(noTimerLeft());

    // Motor A rings about 37.2 % over its step (zeta 0.3); motor B (zeta 1.2) does not overshoot.
    using Column = MeasurementTexts::Column;
    const auto cell = [&](Motor motor, Column column) { return form->Readout->cell(motor, column)->text(); };
    static const QRegularExpression percent(QStringLiteral("^(\\d+) %$"));
    const auto a = percent.match(cell(Motor::A, MeasurementTexts::Overshoot));
    const auto b = percent.match(cell(Motor::B, MeasurementTexts::Overshoot));
    ASSERT_TRUE(a.hasMatch()) << cell(Motor::A, MeasurementTexts::Overshoot).toStdString();
    ASSERT_TRUE(b.hasMatch()) << cell(Motor::B, MeasurementTexts::Overshoot).toStdString();
    EXPECT_NEAR(a.captured(1).toInt(), 37.2, 1.0);
    EXPECT_EQ(b.captured(1).toInt(), 0);
    for (Motor motor : BothMotors) {
        EXPECT_EQ(cell(motor, MeasurementTexts::Initial).toStdString(), "0");
        EXPECT_TRUE(cell(motor, MeasurementTexts::Rise).endsWith(QStringLiteral(" vz.")));
        EXPECT_TRUE(cell(motor, MeasurementTexts::Settling).contains(QLatin1Char(',')))
            << "a decimal comma: " << cell(motor, MeasurementTexts::Settling).toStdString();
    }
    EXPECT_EQ(form->Readout->header(MeasurementTexts::Final)->text().toStdString(), "Konec");
    EXPECT_FALSE(form->Readout->cell(Motor::A, MeasurementTexts::Rise)->toolTip().isEmpty());

    // A screen reader gets the figure as shown, and which figure of which motor it is.
    QAccessibleInterface *accessible =
        QAccessible::queryAccessibleInterface(form->Readout->cell(Motor::A, MeasurementTexts::Overshoot));
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), cell(Motor::A, MeasurementTexts::Overshoot));
    EXPECT_EQ(accessible->text(QAccessible::Description).toStdString(), "Překmit, motor A");
    EXPECT_EQ(takeErrorBox().toStdString(), "");
}

// The controller stops answering: a status, not an error box, and the chart stays as it was.
TEST_F(ReadoutTest, SilentControllerIsReportedOnTheLine)
{
    struct Case {
        QStringList arguments;
        QString status;
    };
    const Case cases[] = {
        {{QStringLiteral("--fast"), QStringLiteral("--records"), QStringLiteral("40")},
         QStringLiteral("Řadič neodpovídá (40/80)")},
        {{QStringLiteral("--no-read")}, QStringLiteral("Řadič neodpovídá (0/80)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        SimulatedController controller(c.arguments);
        ASSERT_FALSE(controller.path().empty());
        measure(controller, 100, 150);
        const QStringList seen = statusesUntil([&] { return status().startsWith(QStringLiteral("Řadič")); }, 5s);
        EXPECT_EQ(seen.last().toStdString(), c.status.toStdString()) << seen.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(form->ContainerA.rowCount(), 0) << "the chart keeps what it showed";
        EXPECT_EQ(form->Errors->current(), nullptr);
        EXPECT_TRUE(noTimerLeft());
        form->ZavriB->click();
        EXPECT_EQ(statusText(), c.status.toStdString()) << "closing the port after the verdict keeps it";
    }
}

TEST_F(ReadoutTest, ClosingThePortMidMeasurementStopsTheWait)
{
    SimulatedController controller({});
    ASSERT_FALSE(controller.path().empty());
    measure(controller, 100, 150);
    ASSERT_TRUE(waitFor([&] { return Store.SampleCount >= 10; }));
    form->ZavriB->click();
    EXPECT_TRUE(status().startsWith(QStringLiteral("Měření přerušeno ("))) << status().toStdString();
    EXPECT_TRUE(noTimerLeft());
    // A second later it still does not claim the controller went quiet.
    QTest::qWait(1200);
    EXPECT_TRUE(status().startsWith(QStringLiteral("Měření přerušeno ("))) << status().toStdString();
}

} // namespace
