#pragma once

#include "cli/CliOptions.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

// The command line's verbs and options, each said once: its names, its argument, the verbs that
// take it, and how its value goes into CliOptions. The parser, the help and the check that a
// verb takes an option are all read from here.
namespace CliTable {

// The shortest sample period --period takes.
inline constexpr double MinSamplePeriodMs = 1e-3;

enum Verb : unsigned { Ports = 1u, Measure = 2u, Analyze = 4u, Tune = 8u, Sweep = 16u, AnyVerb = 31u };

struct VerbEntry {
    const char *name;
    CliOptions::Command command;
    Verb verb;
    // What its one positional argument is: none, the port, or the file; "" for none.
    const char *argument;
};

struct OptionEntry {
    const char *shortName;   // nullptr: none
    const char *longName;    // nullptr: none
    const char *description; // in the context "CliOptions", translated where shown
    const char *valueName;   // nullptr: a flag without a value
    bool translatedValueName;
    unsigned verbs;
    // Taken by measure only together with --tune (tune always tunes).
    bool tuningOnly;
    // Puts the values given (none for a flag) into `options`; the message that says what is wrong,
    // or nothing. `flag` is the option as written in messages ("-a", "--json").
    std::optional<QString> (*apply)(const QStringList &values, const QString &flag, CliOptions &options);
};

std::span<const VerbEntry> verbs();
std::span<const OptionEntry> options();

// The option as messages write it: "-a", "--json".
QString flag(const OptionEntry &option);
QStringList names(const OptionEntry &option);

} // namespace CliTable
