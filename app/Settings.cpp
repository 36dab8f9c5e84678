#include "Settings.h"

namespace {

constexpr const char *LanguageKey = "language";

} // namespace

// INI on every platform: one file that a user can read, copy or delete, also on Windows,
// where QSettings would otherwise write to the registry. Tests move it with QSettings::setPath.
Settings::Settings()
    : m_file(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("prechodovka"), QStringLiteral("prechodovka"))
{
}

QVariant Settings::read(const char *key) const
{
    // A damaged or unreadable file may still have yielded some lines; none of them is trusted.
    if (m_file.status() != QSettings::NoError)
        return {};
    return m_file.value(QLatin1String(key));
}

Language Settings::language() const
{
    return languageFromCode(read(LanguageKey).toString()).value_or(Language::Czech);
}

void Settings::setLanguage(Language language)
{
    m_file.setValue(QLatin1String(LanguageKey), languageCode(language));
}
