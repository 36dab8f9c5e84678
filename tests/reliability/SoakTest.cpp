#include "ReliabilitySupport.h"
#include "WindowFixture.h"

#include <QElapsedTimer>

#include <cstdlib>

namespace {

using namespace std::chrono_literals;

constexpr int Measurements = 1000;
// Rounds before the first reading of resident memory: the first chart paints fill caches.
constexpr int WarmUp = 20;

TEST_F(WindowTest, ThousandMeasurementsInARowEachLoadTheChart)
{
    SimulatedController controller({QStringLiteral("--fast")});
    ASSERT_FALSE(controller.path().empty());
    openPort(controller.path());
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();

    long residentBefore = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < Measurements; ++round) {
        if (round == WarmUp)
            residentBefore = residentBytes();
        // Set-points alternate, so that a record of the previous measurement arriving late
        // would show in the loaded curves.
        const int a = round % 2 ? 200 : 40;
        const int b = round % 2 ? 30 : 220;
        form->MotorA->setValue(a);
        form->MotorB->setValue(b);
        form->ContainerA.clear();
        form->ContainerB.clear();
        form->PrechodB->click();
        // All 100 records, so that none of this measurement is still on its way at the next.
        ASSERT_TRUE(
            waitFor([&] { return Store.SampleCount == SampleStore::Capacity && form->ContainerA.rowCount() > 0; }, 10s))
            << "round " << round << ": " << Store.SampleCount << " pairs, " << form->ContainerA.rowCount() << " rows";
        ASSERT_EQ(form->ContainerA.rowCount(), SampleStore::PairsShown) << "round " << round;
        ASSERT_EQ(form->ContainerB.rowCount(), SampleStore::PairsShown) << "round " << round;
        // By the last sample shown both motors have settled on the new set-points.
        ASSERT_NEAR(form->ContainerA.row(79).value(2), a, 6) << "round " << round;
        ASSERT_NEAR(form->ContainerB.row(79).value(2), b, 6) << "round " << round;
    }
    const double seconds = clock.elapsed() / 1000.0;
    const long residentAfter = residentBytes();
    EXPECT_EQ(takeErrorBox(), QString());
    EXPECT_TRUE(controller.stop());

    std::printf("[ figures  ] %d measurements in %.1f s; resident %.1f MiB after %d, %.1f MiB after %d\n", Measurements,
                seconds, mebibytes(residentBefore), WarmUp, mebibytes(residentAfter), Measurements);
    if (MemoryIsMeasurable) {
        EXPECT_LT(residentAfter - residentBefore, 5L * 1024 * 1024);
    }
}

} // namespace
