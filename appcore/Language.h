#pragma once

#include <QString>

#include <optional>

// The languages the program speaks. Czech is the language of its own texts and the default.
enum class Language { Czech, English };

// "cs" or "en", as settings store a language; a code of no language of ours is none.
QString languageCode(Language language);
std::optional<Language> languageFromCode(const QString &code);

// The command line's language, from its environment as POSIX programs take it: the first of
// LC_ALL, LC_MESSAGES and LANG that is set ("en_GB.UTF-8" is English); Czech where it names no
// language the program has ("C", "de_DE") or none is set. The window's choice plays no part.
Language languageFromEnvironment();

// Installs the translations `language` needs on the application and removes the others, and
// makes its way of writing numbers the default locale; every open window is then told
// (QEvent::LanguageChange) and sets its texts again. Czech needs no
// translator for the program's own texts, only Qt's Czech for its dialogs and boxes; English
// needs the program's English and nothing of Qt's, whose texts are English already.
void applyLanguage(Language language);
// What applyLanguage last applied; Czech before it is first called.
Language appliedLanguage();
