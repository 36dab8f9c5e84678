#include "appcore/Settings.h"

#include <cmath>

namespace {

constexpr const char *LanguageKey = "language";
constexpr const char *SamplePeriodKey = "sample_period_ms";
constexpr const char *ModelShownKey = "model_shown";
constexpr const char *LastPortKey = "port";
constexpr const char *WindowGeometryKey = "window";
constexpr const char *HistoryGeometryKey = "history_window";
constexpr const char *ExportFolderKey = "export_folder";

// Anything larger is not a window of ours on any screen there is.
constexpr int LargestSide = 100000;

// A rectangle as "x y width height" in whole numbers: readable and editable in the file.
QString rectText(const QRect &rect)
{
    return QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// A duration: which durations are periods is the sample period's to say, not the file's.
bool storable(double ms)
{
    return std::isfinite(ms) && ms > 0.0;
}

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
    if (!ok || !storable(ms))
        return std::nullopt;
    return ms;
}

void Settings::setSamplePeriod(std::optional<double> milliseconds)
{
    if (milliseconds && storable(*milliseconds))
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

std::optional<QRect> Settings::readRect(const char *key) const
{
    const QStringList parts = read(key).toString().split(QLatin1Char(' '));
    if (parts.size() != 4)
        return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok || numbers[i] < -LargestSide || numbers[i] > LargestSide)
            return std::nullopt;
    }
    const QRect rect(numbers[0], numbers[1], numbers[2], numbers[3]);
    if (rect.width() <= 0 || rect.height() <= 0)
        return std::nullopt;
    return rect;
}

QString Settings::lastPort() const
{
    return read(LastPortKey).toString();
}

void Settings::setLastPort(const QString &port)
{
    m_file.setValue(QLatin1String(LastPortKey), port);
}

std::optional<QRect> Settings::windowGeometry() const
{
    return readRect(WindowGeometryKey);
}

void Settings::setWindowGeometry(const QRect &geometry)
{
    m_file.setValue(QLatin1String(WindowGeometryKey), rectText(geometry));
}

std::optional<QRect> Settings::historyGeometry() const
{
    return readRect(HistoryGeometryKey);
}

void Settings::setHistoryGeometry(const QRect &geometry)
{
    m_file.setValue(QLatin1String(HistoryGeometryKey), rectText(geometry));
}

QString Settings::exportFolder() const
{
    return read(ExportFolderKey).toString();
}

void Settings::setExportFolder(const QString &folder)
{
    m_file.setValue(QLatin1String(ExportFolderKey), folder);
}
