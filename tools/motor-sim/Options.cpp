#include "Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

namespace motorsim {

std::string usageText()
{
    return R"(Usage: motor-sim [OPTION]...
Plays a two-motor controller on a pseudo-terminal, for trying Přechodovka
without the hardware. Prints the path of the terminal side (e.g. /dev/pts/5)
on one line, then serves the program that opens it as its serial port until
Ctrl+C or SIGTERM: type that path into Přechodovka's "COM port:" field.

Bytes understood (anything else is skipped):
  '>' 'A' v ';'   set-point of motor A, v one raw byte 0-255
  '>' 'B' v ';'   set-point of motor B
  '>' 'N' ';'     apply: both motors step to the newest set-points
  '>' 'M' ';'     measure: apply, then send the step response
Each record sent back is '>' 'R' a b ';', a and b the samples of motors A and B
as raw bytes (rounded, clamped to 0-255).

Each motor is  y'' + 2 zeta w y' + w^2 y = w^2 K u,  w = 1/tau,  u the applied
set-point; between commands the motors run on the wall clock. A measurement
starts from the motor states as they are when '>M;' arrives, steps both inputs
to the newest set-points and sends --records records: record i holds both
outputs i * sample-ms after the step, so record 0 is the state at the step.
Record i leaves no sooner than i * sample-ms after the step, as a controller
sampling in real time sends it, and no faster than a 9600 bit/s 8N1 line
takes it (10 bits, 1.0417 ms per byte, 5.2 ms a record). A command arriving
during the span acts at once: the records after it show it. A new '>M;'
replaces the records not yet started. With --fast nothing waits: the records
go out at once and the controller's clock jumps to the end of the span, so
whatever arrives after them acts after the span, as it would on the line.
The simulator holds the terminal side open itself (without locking it), so it
keeps serving when the program closes and reopens the port; bytes sent while
the port is closed wait in the terminal's input queue.

Options:
  --link PATH        keep a symbolic link PATH to the terminal side; an existing
                     symlink there is replaced, any other file is refused; the
                     link is removed on exit
  --capture FILE     write every byte received from the program to FILE
  --records N        records per measurement (default 100)
  --sample-ms MS     model time between samples, in ms (default 10)
  --fast             send the records at once, waiting neither for their sample
                     times nor for the line
  --noise SIGMA      Gaussian noise added to every sample (default 0)
  --seed N           seed for the noise and the fault bytes (default 1)
  --gain-a K         motor A gain (default 1.0)
  --tau-a MS         motor A time constant, in ms (default 40)
  --zeta-a Z         motor A damping ratio (default 0.3: about 37 % overshoot)
  --gain-b K         motor B gain (default 1.0)
  --tau-b MS         motor B time constant, in ms (default 75)
  --zeta-b Z         motor B damping ratio (default 1.2: no overshoot)
  --deadband-a N     motor A: set-points below N give no motion; above it the
                     motor sees u - N (default 0)
  --limit-a N        motor A: the output saturates at N counts (default none)
  --gain-curve-a C   motor A: the gain changes with the set-point, C being
                     "u:K,u:K,..." with u rising; linear between the points,
                     the end's gain beyond them; replaces --gain-a
  --deadband-b N, --limit-b N, --gain-curve-b C   the same for motor B
A motor settles at K(u) * max(0, u - deadband), then saturated at the limit.
With the defaults, 80 samples show the whole step: A peaks near sample 13 and
both motors are within 2 % of the final value by sample 60.

Faults, for tests and demonstrations:
  --junk N           N random bytes, never '>', between consecutive records
  --extra N          N random bytes, never ';', between the B sample and ';'
  --split            write each record in 2-4 pieces at random places, by
                     separate write() calls
  --hangup-after N   once N records of a measurement are out and read by the
                     program (waiting at most 2 s for it), close the line and
                     exit with status 0; N may not exceed --records
  --no-read          never read the program's bytes (its output backs up)

  --verbose          log every command received to stderr, with a timestamp
  -h, --help         show this text and exit
      --version      show the version and exit

Exit status: 0 after Ctrl+C, SIGTERM, SIGHUP or --hangup-after; 1 when no
pseudo-terminal can be made or the link cannot be placed; 2 for a bad
command line.
)";
}

std::string versionText()
{
    return "motor-sim (Přechodovka) " MOTOR_SIM_VERSION "\n";
}

namespace {

bool parseInt(const std::string& text, long long min, long long max, long long& out)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < min || value > max)
        return false;
    out = value;
    return true;
}

bool parseDouble(const std::string& text, double min, double max, bool minExclusive, double& out)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < min || value > max
        || (minExclusive && value == min))
        return false;
    out = value;
    return true;
}

using Setter = std::function<bool(const std::string&)>;

template <typename Field>
Setter integer(Field& field, long long min, long long max)
{
    return [&field, min, max](const std::string& text) {
        long long value = 0;
        if (!parseInt(text, min, max, value))
            return false;
        field = static_cast<Field>(value);
        return true;
    };
}

Setter real(double& field, double min, double max, bool minExclusive)
{
    return [&field, min, max, minExclusive](const std::string& text) {
        return parseDouble(text, min, max, minExclusive, field);
    };
}

Setter millis(double& seconds, double maxMs)
{
    return [&seconds, maxMs](const std::string& text) {
        double ms = 0;
        if (!parseDouble(text, 0.0, maxMs, true, ms))
            return false;
        seconds = ms / 1000.0;
        return true;
    };
}

Setter nonEmpty(std::string& field)
{
    return [&field](const std::string& text) {
        field = text;
        return !text.empty();
    };
}

Setter limit(std::optional<double>& field)
{
    return [&field](const std::string& text) {
        double value = 0;
        if (!parseDouble(text, 0.0, 255.0, false, value))
            return false;
        field = value;
        return true;
    };
}

Setter curve(std::vector<std::pair<double, double>>& field)
{
    return [&field](const std::string& text) {
        auto points = parseGainCurve(text);
        if (!points)
            return false;
        field = std::move(*points);
        return true;
    };
}

Setter count(std::optional<int>& field, int max)
{
    return [&field, max](const std::string& text) {
        int value = 0;
        if (!integer(value, 0, max)(text))
            return false;
        field = value;
        return true;
    };
}

std::map<std::string, Setter> valuedOptions(Options& o)
{
    return {
        {"--link", nonEmpty(o.linkPath)},
        {"--capture", nonEmpty(o.capturePath)},
        {"--records", integer(o.records, 0, 100'000)},
        {"--sample-ms", real(o.sampleMs, 0.0, 60'000.0, true)},
        {"--noise", real(o.noise, 0.0, 255.0, false)},
        {"--seed",
         [&o](const std::string& text) {
             const char* end = text.data() + text.size();
             const auto [ptr, ec] = std::from_chars(text.data(), end, o.seed);
             return ec == std::errc() && ptr == end;
         }},
        {"--gain-a", real(o.motorA.gain, -1000.0, 1000.0, false)},
        {"--tau-a", millis(o.motorA.tau, 1e6)},
        {"--zeta-a", real(o.motorA.zeta, 0.0, 100.0, true)},
        {"--gain-b", real(o.motorB.gain, -1000.0, 1000.0, false)},
        {"--tau-b", millis(o.motorB.tau, 1e6)},
        {"--zeta-b", real(o.motorB.zeta, 0.0, 100.0, true)},
        {"--deadband-a", real(o.nonlinearA.deadband, 0.0, 255.0, false)},
        {"--deadband-b", real(o.nonlinearB.deadband, 0.0, 255.0, false)},
        {"--limit-a", limit(o.nonlinearA.limit)},
        {"--limit-b", limit(o.nonlinearB.limit)},
        {"--gain-curve-a", curve(o.nonlinearA.gainCurve)},
        {"--gain-curve-b", curve(o.nonlinearB.gainCurve)},
        {"--junk", integer(o.faults.junk, 0, 10'000)},
        {"--extra", integer(o.faults.extra, 0, 10'000)},
        {"--hangup-after", count(o.hangupAfter, 1'000'000)},
    };
}

std::map<std::string, bool*> flagOptions(Options& o)
{
    return {
        {"--fast", &o.fast},
        {"--split", &o.faults.split},
        {"--no-read", &o.noRead},
        {"--verbose", &o.verbose},
    };
}

} // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args)
{
    ParsedCommandLine result;
    Options& o = result.options;

    auto fail = [&](std::string message) {
        result.action = ParsedCommandLine::Action::Error;
        result.error = std::move(message);
        return result;
    };

    const std::map<std::string, Setter> valued = valuedOptions(o);
    const std::map<std::string, bool*> flags = flagOptions(o);

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }

        if ((name == "-h" || name == "--help") && !value) {
            result.action = ParsedCommandLine::Action::Help;
            return result;
        }
        if (name == "--version" && !value) {
            result.action = ParsedCommandLine::Action::Version;
            return result;
        }
        if (const auto flag = flags.find(name); flag != flags.end()) {
            if (value)
                return fail("option " + name + " takes no value");
            *flag->second = true;
            continue;
        }
        const auto setter = valued.find(name);
        if (setter == valued.end())
            return fail("unknown option: " + args[i]);
        if (!value) {
            if (i + 1 >= args.size())
                return fail("option " + name + " needs a value");
            value = args[++i];
        }
        if (!setter->second(*value))
            return fail("bad value for " + name + ": '" + *value + "'");
    }

    if (o.hangupAfter && *o.hangupAfter > o.records)
        return fail("--hangup-after must not exceed --records");
    return result;
}

} // namespace motorsim
