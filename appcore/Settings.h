#pragma once

#include "appcore/Language.h"

#include <QRect>
#include <QSettings>

#include <optional>

// What the program remembers between runs, each under one key with its default: the only place
// that spells a key. The values live in an INI file in the user's configuration folder
// (~/.config/prechodovka/prechodovka.ini, on Windows under %APPDATA%). A file that cannot be
// read or parsed, a missing key or a value that means nothing to us gives the default, never
// an error; what a setter stores reaches the file when the object goes or sync() is called.
class Settings {
public:
    Settings();

    // The language the window speaks; Czech by default.
    Language language() const;
    void setLanguage(Language language);

    // How long a sample is, in milliseconds; none (the default) means times are in samples. Any
    // positive duration is kept: SamplePeriodSetting decides which are periods.
    std::optional<double> samplePeriod() const;
    void setSamplePeriod(std::optional<double> milliseconds);

    // Whether the chart draws the identified models over the curves; off by default.
    bool modelShown() const;
    void setModelShown(bool shown);

    // The port that opened last, as typed or picked; empty until one has.
    QString lastPort() const;
    void setLastPort(const QString &port);

    // The main window's place and size on the desktop: its inside, without the frame a window
    // manager draws; none until stored.
    std::optional<QRect> windowGeometry() const;
    void setWindowGeometry(const QRect &geometry);
    // The same for the history window.
    std::optional<QRect> historyGeometry() const;
    void setHistoryGeometry(const QRect &geometry);

    // The folder saved into last; empty until a save.
    QString exportFolder() const;
    void setExportFolder(const QString &folder);

    void sync() { m_file.sync(); }
    QString fileName() const { return m_file.fileName(); }

private:
    QVariant read(const char *key) const;
    std::optional<QRect> readRect(const char *key) const;

    mutable QSettings m_file;
};
