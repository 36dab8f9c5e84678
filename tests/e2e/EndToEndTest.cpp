#include "ModelMeasurement.h"
#include "SimulatedController.h"
#include "WindowFixture.h"

namespace {

using namespace std::chrono_literals;

QStringList sequence(int a, int b, int pairs, const QString &last)
{
    QStringList s;
    for (int i = 0; i < pairs; ++i)
        s << QStringLiteral("A=%1").arg(a) << QStringLiteral("B=%1").arg(b);
    return s << last;
}

TEST_F(WindowTest, WholeJobAgainstTheSimulatedController)
{
    SimulatedController controller({QStringLiteral("--fast"), QStringLiteral("--verbose")});
    ASSERT_FALSE(controller.path().empty());

    openPort(controller.path());
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();

    // Start at rest, so the measurement steps the motors from 0, as the model predicts.
    form->StartB->click();
    form->MotorA->setValue(100);
    form->MotorB->setValue(150);
    form->PrechodB->click();
    ASSERT_TRUE(waitFor([&] { return form->ContainerA.rowCount() == 80; }, 10s));

    EXPECT_TRUE(containersHoldTheModel(form->ContainerA, form->ContainerB, 100, 150));
    // The step is visible: A overshoots its set-point, B rises towards its own.
    EXPECT_GT(form->ContainerA.row(13).value(2), 100);
    EXPECT_LT(form->ContainerB.row(5).value(2), 150);

    form->StopB->click();
    const QStringList wanted = sequence(0, 0, 3, QStringLiteral("apply"))
                             + sequence(100, 150, 4, QStringLiteral("measure"))
                             + sequence(0, 0, 3, QStringLiteral("apply"));
    EXPECT_TRUE(waitFor([&] { return controller.commands().size() >= wanted.size(); }));
    EXPECT_EQ(controller.commands(), wanted);

    form->ZavriB->click();
    EXPECT_TRUE(portClosedState());
    EXPECT_EQ(takeErrorBox(), QString());
    EXPECT_TRUE(controller.stop());
}

} // namespace
