#include "appcore/Language.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

// Compiled into the program (translations/CMakeLists.txt), uncompressed, so that a translator
// reads them where they lie instead of copying them out.
const QString ProgramEnglish = QStringLiteral(":/i18n/prechodovka_en.qm");

// Qt's own Czech: compiled in where the program brings its own Qt (Windows), else the one of the
// Qt it runs on (Debian's qt6-translations-l10n).
QString qtCzech()
{
    const QString compiledIn = QStringLiteral(":/i18n/qtbase_cs.qm");
    if (QFile::exists(compiledIn))
        return compiledIn;
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_cs.qm");
}

struct Installed {
    std::optional<Language> language;
    QPointer<QTranslator> program;
    QPointer<QTranslator> qt;
};

Installed &installed()
{
    static Installed translators;
    return translators;
}

// The translator from `file` installed on the application (which owns it), or none when
// `file` is empty; the one installed before goes. False when `file` cannot be loaded.
bool replaceTranslator(QPointer<QTranslator> &slot, const QString &file)
{
    delete slot.data(); // removes it from the application
    slot = nullptr;
    if (file.isEmpty())
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(file)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    slot = translator;
    return true;
}

} // namespace

QString languageCode(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("cs");
}

std::optional<Language> languageFromCode(const QString &code)
{
    for (Language language : {Language::Czech, Language::English}) {
        if (code == languageCode(language))
            return language;
    }
    return std::nullopt;
}

Language languageFromEnvironment()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (value.isEmpty())
            continue;
        // language[_territory][.codeset][@modifier]
        const QString code = value.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
        return languageFromCode(code.section(QLatin1Char('_'), 0, 0).toLower()).value_or(Language::Czech);
    }
    return Language::Czech;
}

void applyLanguage(Language language)
{
    Installed &now = installed();
    // The same again changes nothing, and the windows are spared setting their texts anew.
    if (now.language == language)
        return;
    // Numbers as the language writes them ("5,3" or "5.3"), set before any window is told.
    QLocale::setDefault(language == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                      : QLocale(QLocale::Czech, QLocale::Czechia));
    // Without them the program still works: in its own texts, Qt's dialogs in English.
    if (!replaceTranslator(now.program, language == Language::English ? ProgramEnglish : QString()))
        qWarning("%s is missing from the program's resources", qPrintable(ProgramEnglish));
    if (!replaceTranslator(now.qt, language == Language::Czech ? qtCzech() : QString()))
        qInfo("Qt's Czech translation %s is not there (qt6-translations-l10n): Qt's dialogs stay in English",
              qPrintable(qtCzech()));
    now.language = language;
}

Language appliedLanguage()
{
    return installed().language.value_or(Language::Czech);
}
