// The settings file as the program finds it: missing, written by us, edited by hand, damaged,
// unreadable. The test main puts it in a folder of the run's own.
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = Settings().fileName();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        removeFile();
    }

    void TearDown() override { removeFile(); }

    void removeFile()
    {
        QFile::remove(path);
        QDir(path).removeRecursively();
    }

    void write(const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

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
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(SettingsTest, AChosenLanguageIsReadBackByTheNextStartAndReplacesADamagedFile)
{
    Settings().setLanguage(Language::English);
    EXPECT_EQ(Settings().language(), Language::English);
    EXPECT_TRUE(read().contains("language=en")) << read().toStdString();
    Settings().setLanguage(Language::Czech);
    EXPECT_EQ(Settings().language(), Language::Czech);

    write("[General\nlanguage=en\n\xff\xfe");
    Settings().setLanguage(Language::English);
    EXPECT_EQ(Settings().language(), Language::English) << read().toStdString();
}

} // namespace
