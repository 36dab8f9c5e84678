#include "Language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

// Compiled into the program (translations/CMakeLists.txt), uncompressed, so that a translator
// reads them where they lie instead of copying them out.
const QString ProgramEnglish = QStringLiteral(":/i18n/prechodovka_en.qm");
const QString QtCzech = QStringLiteral(":/i18n/qtbase_cs.qm");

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
// `file` is empty; the one installed before goes.
void replaceTranslator(QPointer<QTranslator> &slot, const QString &file)
{
    delete slot.data(); // removes it from the application
    slot = nullptr;
    if (file.isEmpty())
        return;
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Only a broken build lacks it; the program still works, in its own texts.
    if (!translator->load(file)) {
        qWarning("%s is missing from the program's resources", qPrintable(file));
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    slot = translator;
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

void applyLanguage(Language language)
{
    Installed &now = installed();
    // The same again changes nothing, and the windows are spared setting their texts anew.
    if (now.language == language && (language == Language::Czech ? now.qt : now.program))
        return;
    // Numbers as the language writes them ("5,3" or "5.3"), set before any window is told.
    QLocale::setDefault(language == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                      : QLocale(QLocale::Czech, QLocale::Czechia));
    replaceTranslator(now.program, language == Language::English ? ProgramEnglish : QString());
    replaceTranslator(now.qt, language == Language::Czech ? QtCzech : QString());
    now.language = language;
}

Language appliedLanguage()
{
    return installed().language.value_or(Language::Czech);
}
