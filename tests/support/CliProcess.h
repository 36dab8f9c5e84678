#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <optional>
#include <string>

// Needs PRECHODOVKA_CLI, the command line program's executable, from the test target.
// prechodovka-cli as a script starts it, with a settings folder of its own (holding the window's
// settings `windowSettings`, "key=value" lines, if any) and an environment that names no language
// unless `language` ("en") is given: then LANG says it, as a user's shell does.
class CliProcess {
public:
    struct Finished {
        std::optional<int> exitCode; // none: crashed or did not end within the limit
        std::string out;
        std::string err;
        std::chrono::milliseconds elapsed{0};
    };

    explicit CliProcess(const char *language = nullptr, const QByteArray &windowSettings = {})
    {
        if (language)
            m_language.insert(QStringLiteral("LANG"), QLatin1String(language) + QStringLiteral("_US.UTF-8"));
        if (windowSettings.isEmpty())
            return;
        QDir(m_config.path()).mkpath(QStringLiteral("prechodovka"));
        QFile file(m_config.filePath(QStringLiteral("prechodovka/prechodovka.ini")));
        if (file.open(QIODevice::WriteOnly))
            file.write("[General]\n" + windowSettings);
    }

    // The locale variables as given, instead of `language`'s LANG.
    void setLocaleVariables(const QProcessEnvironment &variables) { m_language = variables; }

    void start(const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
            environment.remove(QLatin1String(name));
        environment.insert(m_language);
        // Nothing of a display is needed: none is offered.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_process.setProcessEnvironment(environment);
        m_clock.start();
        m_process.start(QStringLiteral(PRECHODOVKA_CLI), arguments);
        m_process.waitForStarted();
    }

    Finished finish(std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        Finished done;
        // Ended already, as a caller that waited itself finds it, or within the limit.
        const bool ended = m_process.state() == QProcess::NotRunning
                        || m_process.waitForFinished(static_cast<int>(limit.count()));
        if (ended && m_process.exitStatus() == QProcess::NormalExit)
            done.exitCode = m_process.exitCode();
        done.elapsed = std::chrono::milliseconds(m_clock.elapsed());
        if (!done.exitCode)
            m_process.kill();
        done.out = m_process.readAllStandardOutput().toStdString();
        done.err = m_process.readAllStandardError().toStdString();
        return done;
    }

    Finished run(const QStringList &arguments, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        start(arguments);
        return finish(limit);
    }

    QProcess &process() { return m_process; }

private:
    QTemporaryDir m_config;
    QProcessEnvironment m_language;
    QProcess m_process;
    QElapsedTimer m_clock;
};
