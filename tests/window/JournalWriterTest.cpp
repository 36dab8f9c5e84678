// The journal's writer thread ends whenever the journal goes: right after it started, while it
// waits for work and just after a write. A lost wake-up here hangs the window as it closes; the
// Windows build once did, now and then, with the writer waiting on a stop token.
#include "journal/MeasurementJournal.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>

#include <gtest/gtest.h>

namespace {

Measurement measurementOf(int pairs, std::uint8_t setpoint)
{
    SampleStore store;
    for (int i = 0; i < pairs; ++i) {
        store.SamplesA[static_cast<std::size_t>(i)] = i;
        store.SamplesB[static_cast<std::size_t>(i)] = 2 * i;
    }
    store.SampleCount = pairs;
    return Measurement(store, Measurement::Trigger{{setpoint, 20}, std::chrono::system_clock::now()}, "COM1");
}

TEST(JournalWriter, EndsEveryTimeTheJournalGoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each round ends a journal in a different state; a hang is this test's failure.
    for (int round = 0; round < 600; ++round) {
        MeasurementJournal journal(dir.path());
        if (round % 3 == 1)
            journal.measurementDrawn(measurementOf(80, static_cast<std::uint8_t>(round)));
        if (round % 3 == 2) {
            journal.measurementDrawn(measurementOf(40, static_cast<std::uint8_t>(round)));
            journal.measurementEnded();
        }
    }
    // Everything drawn was written before its journal went.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 400);
}

} // namespace
