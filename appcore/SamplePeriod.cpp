#include "appcore/SamplePeriod.h"

#include "appcore/Settings.h"

#include <QLocale>

#include <cmath>

bool SamplePeriod::acceptable(double ms)
{
    return std::isfinite(ms) && ms >= SmallestMs && ms <= LargestMs;
}

std::optional<double> SamplePeriod::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(QString(trimmed).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    if (!ok || !acceptable(value))
        return std::nullopt;
    return value;
}

QString SamplePeriod::text(std::optional<double> ms)
{
    // Without a thousands' separator, as a person types it.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return ms ? locale.toString(*ms, 'g', 12) : QString();
}

SamplePeriodSetting::SamplePeriodSetting(QObject *parent)
    : QObject(parent)
    , m_ms(stored())
{
}

std::optional<double> SamplePeriodSetting::stored()
{
    // A file edited by hand may hold any duration.
    const std::optional<double> ms = Settings().samplePeriod();
    return ms && SamplePeriod::acceptable(*ms) ? ms : std::nullopt;
}

void SamplePeriodSetting::setValue(std::optional<double> ms)
{
    if (ms == m_ms || (ms && !SamplePeriod::acceptable(*ms)))
        return;
    m_ms = ms;
    Settings().setSamplePeriod(ms);
    emit changed(ms);
}
