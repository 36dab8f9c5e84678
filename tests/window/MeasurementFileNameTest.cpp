// The measurement file's name as the journal and the export build it and the history reads it
// back: with a trigger and without, a clash's suffix, with and without the seconds; names whose
// date is no real one are undated, set-points past 255 none, and other names not the rule's.
#include "appcore/MeasurementFileName.h"

#include <gtest/gtest.h>

namespace {

Measurement measurementOf(std::optional<Measurement::Trigger> trigger)
{
    SampleStore store;
    store.SampleCount = 2;
    return Measurement(store, trigger, "COM1");
}

Measurement::Trigger triggerAt(Setpoints setpoints, const QDateTime &time)
{
    return {setpoints, std::chrono::system_clock::time_point(std::chrono::milliseconds(time.toMSecsSinceEpoch()))};
}

TEST(MeasurementFileName, BuildsAndReadsBack)
{
    using Precision = MeasurementFileName::Precision;
    const QDateTime trigger(QDate(2026, 12, 15), QTime(6, 12, 33, 870));
    const QDateTime drawn(QDate(2027, 1, 2), QTime(23, 5, 9));
    struct Case {
        const char *name;
        std::optional<Measurement::Trigger> trigger;
        int sequence;
        Precision precision;
        QString expected;
        QTime readBack;
    };
    const Case cases[] = {
        {"with a trigger, seconds", triggerAt({100, 150}, trigger), 1, Precision::Seconds,
         QStringLiteral("prechodovka-2026-12-15-061233-A100-B150.csv"), QTime(6, 12, 33)},
        {"with a trigger, minutes", triggerAt({100, 150}, trigger), 1, Precision::Minutes,
         QStringLiteral("prechodovka-2026-12-15-0612-A100-B150.csv"), QTime(6, 12)},
        {"extreme set-points and a clash", triggerAt({0, 255}, trigger), 2, Precision::Seconds,
         QStringLiteral("prechodovka-2026-12-15-061233-A0-B255-2.csv"), QTime(6, 12, 33)},
        {"without a trigger: the moment drawn", std::nullopt, 1, Precision::Seconds,
         QStringLiteral("prechodovka-2027-01-02-230509.csv"), QTime(23, 5, 9)},
        {"without a trigger, a clash", std::nullopt, 12, Precision::Minutes,
         QStringLiteral("prechodovka-2027-01-02-2305-12.csv"), QTime(23, 5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MeasurementFileName name = MeasurementFileName::of(measurementOf(c.trigger), drawn);
        name.sequence = c.sequence;
        const QString built = name.toString(c.precision);
        EXPECT_EQ(built, c.expected);
        const std::optional<MeasurementFileName> read = MeasurementFileName::parse(built);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->dated());
        EXPECT_EQ(read->date, c.trigger ? trigger.date() : drawn.date());
        EXPECT_EQ(read->time, c.readBack);
        EXPECT_EQ(read->setpoints, c.trigger ? std::optional(c.trigger->setpoints) : std::nullopt);
        EXPECT_EQ(read->sequence, c.sequence);
    }
    // The export's suffixes.
    EXPECT_EQ(
        MeasurementFileName::of(measurementOf(std::nullopt), drawn).toString(Precision::Minutes, QStringLiteral("png")),
        QStringLiteral("prechodovka-2027-01-02-2305.png"));
}

TEST(MeasurementFileName, NamesThatAreNoRealDateAreUndatedAndOthersNotTheRules)
{
    struct Case {
        const char *name;
        QString fileName;
        bool dated;
        std::optional<Setpoints> setpoints;
    };
    const Case cases[] = {
        {"99th month, 99th hour, set-points 999", QStringLiteral("prechodovka-2026-99-99-999999-A999-B999.csv"), false,
         std::nullopt},
        {"30 February", QStringLiteral("prechodovka-2026-02-30-120000-A1-B2.csv"), false, Setpoints{1, 2}},
        {"61st second", QStringLiteral("prechodovka-2026-02-28-120061.csv"), false, std::nullopt},
        {"one set-point past 255", QStringLiteral("prechodovka-2026-02-28-120000-A1-B256.csv"), true, std::nullopt},
        {"29 February of a leap year", QStringLiteral("prechodovka-2028-02-29-235959-A255-B0.csv"), true,
         Setpoints{255, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MeasurementFileName> read = MeasurementFileName::parse(c.fileName);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->dated(), c.dated);
        EXPECT_EQ(read->setpoints, c.setpoints);
    }
    for (const char *other : {"prechodovka-2026-12-15-061233-A100-B150.png", "prechodovka-2026-12-15-06123-A1-B2.csv",
                              "prechodovka-2026-12-15.csv", "x-prechodovka-2026-12-15-061233.csv",
                              "prechodovka-2026-12-15-061233-A100.csv", "poznamky.txt"})
        EXPECT_FALSE(MeasurementFileName::parse(QString::fromLatin1(other))) << other;
}

} // namespace
