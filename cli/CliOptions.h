#pragma once

#include "analysis/Quantities.h"
#include "analysis/TuningRules.h"
#include "cli/Expectation.h"
#include "link/CommandMessages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>
#include <variant>

// What prechodovka-cli was asked to do, checked: every value in its range, every expectation
// understood, no option that the command does not take.
struct CliOptions {
    enum class Command { Help, Version, Ports, Measure, Analyze, Tune, Sweep };

    Command command = Command::Help;
    QString port;
    QString file; // analyze, tune: the sample table
    Setpoints setpoints;
    QString csvOutput;  // empty: none; "-": standard output
    QString jsonOutput; // the same
    QList<Expectation> expectations;
    int repeat = 1;
    bool stop = false;
    std::chrono::milliseconds rest{2000};
    std::chrono::milliseconds timeout{5000};
    // measure --from: where each step starts, and how long the motors settle there (as --rest
    // where not given).
    std::optional<Setpoints> from;
    std::optional<std::chrono::milliseconds> settle;
    std::optional<double> periodMs; // none: times in samples
    bool quiet = false;

    // sweep: the set-points stepped to in turn, then back down them with `down`; the motors
    // stepped are `motors`, the other held at 0. Between two steps `settle` more (a second
    // where not given).
    std::vector<int> levels;
    bool down = false;

    // tune, measure --tune: the rows asked for, in their order.
    bool tune = false;
    std::vector<TuningRule> rules{TuningRule::Simc};
    std::vector<ControllerType> controllers{ControllerType::PI, ControllerType::PID};
    std::vector<Motor> motors{Motor::A, Motor::B};
    // As given: in ms where a sample period is known, else in samples. None: theta, one sample.
    std::optional<double> closedLoopTime;
    std::optional<double> controllerPeriod;
    QString controllerPeriodText; // as typed, for its message
    // tune --robust: one target-Ms controller for every level's model of a sweep, each level's own
    // SIMC design on the others, and the gain schedule, written also to `scheduleOutput`.
    bool robust = false;
    double maxSensitivity = 1.4; // robust::DefaultMaxSensitivity
    QString scheduleOutput;

    // The rows to tune with tauC and h in samples, once the sample period is settled; none
    // without tuning.
    std::optional<TuningRequest> tuningRequest() const;
    // Once the sample period is settled: a controller period between 0 and the shortest the
    // prediction takes is refused; the message, or nothing.
    std::optional<QString> checkControllerPeriod() const;
};

// The exit statuses, as a test bench's script tells them apart.
namespace ExitStatus {
constexpr int Passed = 0;
constexpr int Failed = 1; // an expectation did not hold
constexpr int Usage = 2;
constexpr int LinkFailed = 3; // the port, the controller or an output file
// Ctrl+C; SIGTERM and SIGHUP end a run the same way, with 143 and 129.
constexpr int Interrupted = 130;
} // namespace ExitStatus

// The checked options, or the message that says what is wrong with them. `arguments` starts
// with the program's name, as QCoreApplication::arguments() does.
std::variant<CliOptions, QString> parseCliArguments(const QStringList &arguments);

// --help's text, and the few lines of usage that follow a usage error.
QString cliHelpText();
QString cliUsageText();
