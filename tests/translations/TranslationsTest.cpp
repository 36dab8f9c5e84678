// Every language's .ts file against the program's sources: each text the sources put through
// tr() has a finished translation there, none is left over from texts that are gone, and each
// translation keeps its source's placeholders. lupdate, run over the same sources as the build's
// update_translations target, says what is new or gone: into a copy, never into the tree.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Message {
    QString context;
    QString source;
    QString translation;
    // Empty when finished; "unfinished", "vanished" or "obsolete" otherwise.
    QString type;
};

struct TsFile {
    QString language;
    QString sourceLanguage;
    std::vector<Message> messages;
    QString error;
};

TsFile readTs(const QString &path)
{
    TsFile ts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ts.error = file.errorString();
        return ts;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS")) {
            ts.language = xml.attributes().value(QLatin1String("language")).toString();
            ts.sourceLanguage = xml.attributes().value(QLatin1String("sourcelanguage")).toString();
        } else if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            message = Message{context, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // Plural forms would come as <numerusform>s; the program has none (Czech, its
            // own language, gets no translator to choose its forms).
            message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            ts.messages.push_back(message);
        }
    }
    if (xml.hasError())
        ts.error = xml.errorString();
    return ts;
}

QStringList tsFiles()
{
    QStringList paths;
    for (const QString &name : QDir(QStringLiteral(TRANSLATIONS_DIR)).entryList({QStringLiteral("*.ts")}))
        paths << QDir(QStringLiteral(TRANSLATIONS_DIR)).filePath(name);
    return paths;
}

QString describe(const Message &message)
{
    return QStringLiteral("%1 \"%2\" -> \"%3\"").arg(message.context, message.source, message.translation);
}

TEST(Translations, EnglishIsThere)
{
    EXPECT_TRUE(tsFiles().contains(QStringLiteral(TRANSLATIONS_DIR "/prechodovka_en.ts")))
        << tsFiles().join(' ').toStdString();
}

TEST(Translations, EveryTextOfTheSourcesIsTranslatedAndNoneIsLeftOver)
{
    for (const QString &path : tsFiles()) {
        SCOPED_TRACE(path.toStdString());
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        const QString copy = scratch.filePath(QFileInfo(path).fileName());
        ASSERT_TRUE(QFile::copy(path, copy));

        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(LUPDATE), {QStringLiteral("-locations"), QStringLiteral("none"),
                                                QStringLiteral("@" TRANSLATABLE_LIST), QStringLiteral("-ts"), copy});
        ASSERT_TRUE(lupdate.waitForFinished(60000)) << lupdate.errorString().toStdString();
        const QString output = QString::fromLocal8Bit(lupdate.readAll());
        ASSERT_EQ(lupdate.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(lupdate.exitCode(), 0) << output.toStdString();

        const TsFile ts = readTs(copy);
        ASSERT_TRUE(ts.error.isEmpty()) << ts.error.toStdString();
        EXPECT_EQ(ts.sourceLanguage, QStringLiteral("cs"));
        EXPECT_TRUE(path.endsWith("_" + ts.language + ".ts")) << ts.language.toStdString();
        QStringList faults;
        for (const Message &message : ts.messages) {
            if (message.type == QLatin1String("unfinished") && message.translation.isEmpty())
                faults << "new or untranslated: " + describe(message);
            else if (!message.type.isEmpty())
                faults << message.type + ": " + describe(message);
            else if (message.translation.isEmpty())
                faults << "empty: " + describe(message);
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString()
                                      << "\n(build the target update_translations, then translate)\n"
                                      << output.toStdString();
        EXPECT_FALSE(ts.messages.empty());
    }
}

TEST(Translations, EachTranslationKeepsItsSourcesPlaceholders)
{
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+|n)"));
    const auto placeholders = [](const QString &text) {
        QStringList found;
        for (auto match = placeholder.globalMatch(text); match.hasNext();)
            found << match.next().captured();
        found.sort();
        return found;
    };
    for (const QString &path : tsFiles()) {
        SCOPED_TRACE(path.toStdString());
        const TsFile ts = readTs(path);
        ASSERT_TRUE(ts.error.isEmpty()) << ts.error.toStdString();
        for (const Message &message : ts.messages) {
            if (!message.translation.isEmpty()) {
                EXPECT_EQ(placeholders(message.translation), placeholders(message.source))
                    << describe(message).toStdString();
            }
        }
    }
}

} // namespace
