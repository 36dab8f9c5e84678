// The settings file as the program finds it: missing, written by us, edited by hand, damaged,
// unreadable. The test main puts it in a folder of the run's own.
#include "appcore/SamplePeriod.h"
#include "appcore/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Each test works on the one file that a default-constructed Settings names, so every Settings()
// made in a test reads or writes what these helpers touch.
class SettingsTest : public ::testing::Test {
protected:
    // Takes the path from a fresh Settings, makes its folder and clears what an earlier test left
    // there, so each test starts with no file.
    void SetUp() override
    {
        path = Settings().fileName();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        removeFile();
    }

    void TearDown() override { removeFile(); }

    // Removes both a plain file and a folder at the path, because one test puts a folder where the
    // file belongs and a later test must not find it.
    void removeFile()
    {
        QFile::remove(path);
        QDir(path).removeRecursively();
    }

    // Asserts that every byte reached the file; the file is closed when the QFile goes out of
    // scope, before the next Settings reads it.
    void write(const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Gives an empty array when the file cannot be opened, so the contains() checks on it fail
    // instead of stopping the test.
    QByteArray read()
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString path;
};

TEST_F(SettingsTest, EveryFileThatSaysNothingUsableMeansCzech)
{
    struct Case {
        const char *name;
        QByteArray contents; // empty: no file at all
    };
    const Case cases[] = {
        {"no file", {}},
        {"Czech chosen", "[General]\nlanguage=cs\n"},
        {"a language we do not speak", "[General]\nlanguage=de\n"},
        {"an empty value", "[General]\nlanguage=\n"},
        {"a code in capitals", "[General]\nlanguage=EN\n"},
        {"binary garbage", QByteArray("\xff\xfe\x00\x01[\x80\x81=\x00language", 14)},
        {"an unterminated section before a good line", "[General\nlanguage=en\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        removeFile();
        // An empty entry writes nothing, and the removeFile above has cleared the file, so that
        // case reads with no file at all.
        if (!c.contents.isEmpty())
            write(c.contents);
        EXPECT_EQ(Settings().language(), Language::Czech);
    }
}

TEST_F(SettingsTest, AFolderWhereTheFileShouldBeMeansCzechAndNoFault)
{
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(Settings().language(), Language::Czech);
    Settings settings;
    settings.setLanguage(Language::English);
    settings.sync(); // fails quietly: nothing to tell the operator
    // The folder is still there afterwards: saving neither replaces it with a file nor fails the
    // test.
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(SettingsTest, AChosenLanguageIsReadBackByTheNextStartAndReplacesADamagedFile)
{
    Settings().setLanguage(Language::English);
    EXPECT_EQ(Settings().language(), Language::English);
    EXPECT_TRUE(read().contains("language=en")) << read().toStdString();
    Settings().setLanguage(Language::Czech);
    EXPECT_EQ(Settings().language(), Language::Czech);

    // A file damaged by hand; setting the language must still leave a file that the next Settings
    // reads back as English.
    write("[General\nlanguage=en\n\xff\xfe");
    Settings().setLanguage(Language::English);
    EXPECT_EQ(Settings().language(), Language::English) << read().toStdString();
}

TEST_F(SettingsTest, SamplePeriodAndModelShownReadOnlyWhatTheyCanMean)
{
    struct Case {
        QByteArray contents;
        std::optional<double> period;
        bool modelShown;
    };
    const Case cases[] = {
        {{}, std::nullopt, false},
        {"[General]\nsample_period_ms=10\nmodel_shown=true\n", 10.0, true},
        {"[General]\nsample_period_ms=2.5\nmodel_shown=false\n", 2.5, false},
        {"[General]\nsample_period_ms=0\nmodel_shown=yes\n", std::nullopt, false},
        {"[General]\nsample_period_ms=-4\nmodel_shown=1\n", std::nullopt, false},
        {"[General]\nsample_period_ms=abc\n", std::nullopt, false},
        {"[General]\nsample_period_ms=inf\n", std::nullopt, false},
        {"[General]\nsample_period_ms=2,5\n", std::nullopt, false}, // the file's numbers are C's
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.contents.toStdString());
        removeFile();
        if (!c.contents.isEmpty())
            write(c.contents);
        // Each entry reads with a new Settings, so nothing carries over from an earlier case.
        EXPECT_EQ(Settings().samplePeriod(), c.period);
        EXPECT_EQ(Settings().modelShown(), c.modelShown);
    }

    removeFile();
    Settings().setSamplePeriod(0.125);
    Settings().setModelShown(true);
    EXPECT_EQ(Settings().samplePeriod(), 0.125);
    EXPECT_TRUE(Settings().modelShown());
    // Setting no period removes the key from the file instead of storing an empty value.
    Settings().setSamplePeriod(std::nullopt);
    EXPECT_EQ(Settings().samplePeriod(), std::nullopt);
    EXPECT_FALSE(read().contains("sample_period_ms")) << read().toStdString();
}

} // namespace

namespace {

// A period counts only when the whole text is one, from a microsecond to an hour.
TEST(SamplePeriodText, OnlyAWholeNumberInRangeIsAPeriod)
{
    // Keeps the default locale and switches it to Czech, so that "2,5" parses by the decimal
    // comma; it is set back at the end.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    struct Case {
        const char *text;
        std::optional<double> period;
    };
    // The bounds are traced by the pairs 0,001 and 0,0009, and 3600000 and 3600000,5: a
    // millisecond's thousandth is accepted, less is not, and the hour is the upper limit.
    const Case cases[] = {
        {"10", 10.0},           {" 2,5 ", 2.5},
        {"2.5", 2.5},           {"0,001", 0.001},
        {"3600000", 3.6e6},     {"7x", std::nullopt},
        {"x7", std::nullopt},   {"5000000", std::nullopt},
        {"1e-9", std::nullopt}, {"0,0009", std::nullopt},
        {"0", std::nullopt},    {"-5", std::nullopt},
        {"inf", std::nullopt},  {"nan", std::nullopt},
        {"", std::nullopt},     {"10 ms", std::nullopt},
        {"1 0", std::nullopt},  {"3600000,5", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SamplePeriod::parse(QString::fromUtf8(c.text)), c.period);
    }
    // Reached even when a case fails, because the cases only use EXPECT.
    QLocale::setDefault(before);
}

TEST_F(SettingsTest, ARefusedPeriodIsNeverStoredAndAHandEditedOneOutOfRangeIsNone)
{
    SamplePeriodSetting period;
    period.setValue(20.0);
    // Each refused value leaves both the setting's value and the stored file at the 20 set before.
    for (const double refused : {5e6, 1e-9, 0.0, -1.0}) {
        SCOPED_TRACE(refused);
        period.setValue(refused);
        EXPECT_EQ(period.value(), 20.0);
        EXPECT_EQ(Settings().samplePeriod(), 20.0);
        EXPECT_TRUE(read().contains("sample_period_ms=20")) << read().toStdString();
    }

    // A value edited into the file by hand that lies outside the range reads as no period, both
    // through a new setting and through stored().
    write("[General]\nsample_period_ms=5000000\n");
    EXPECT_EQ(SamplePeriodSetting().value(), std::nullopt);
    EXPECT_EQ(SamplePeriodSetting::stored(), std::nullopt);
    write("[General]\nsample_period_ms=0.5\n");
    EXPECT_EQ(SamplePeriodSetting().value(), 0.5);
}

} // namespace
