#include "Settings.h"

#include <cmath>

namespace {

constexpr const char *LanguageKey = "language";
constexpr const char *SamplePeriodKey = "sample_period_ms";
constexpr const char *ModelShownKey = "model_shown";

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

std::optional<double> Settings::samplePeriod() const
{
    bool ok = false;
    const double ms = read(SamplePeriodKey).toString().toDouble(&ok);
    if (!ok || !(ms > 0.0) || !std::isfinite(ms))
        return std::nullopt;
    return ms;
}

void Settings::setSamplePeriod(std::optional<double> milliseconds)
{
    if (milliseconds && *milliseconds > 0.0 && std::isfinite(*milliseconds))
        m_file.setValue(QLatin1String(SamplePeriodKey), QString::number(*milliseconds, 'g', 17));
    else
        m_file.remove(QLatin1String(SamplePeriodKey));
}

bool Settings::modelShown() const
{
    const QString value = read(ModelShownKey).toString();
    return value == QLatin1String("true");
}

void Settings::setModelShown(bool shown)
{
    m_file.setValue(QLatin1String(ModelShownKey), shown ? QStringLiteral("true") : QStringLiteral("false"));
}
