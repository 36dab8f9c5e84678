// Command lines that prechodovka-cli refuses, and what it answers without a port.
#include "appcore/PortTexts.h"
#include "CliProcess.h"
#include "CliRun.h"
#include "serial/AvailablePorts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct UsageCase {
    QStringList arguments;
    std::string message; // the first line on standard error, after "prechodovka-cli: "
};

// A port that is never opened: every case is refused before.
QStringList measure(QStringList more)
{
    // Prefixes "measure" and a port path to the given options, so each case below spells out only
    // the options under test.
    return QStringList{QStringLiteral("measure"), QStringLiteral("/nonexistent/port")} + more;
}

// Prefixes "tune x.csv" to the given options; the cases expect the usage message rather than a
// read failure, so each is refused before the file matters.
QStringList tune(QStringList more)
{
    return QStringList{QStringLiteral("tune"), QStringLiteral("x.csv")} + more;
}

// Runs each refused command line in its own process and checks three things: the exit status, the
// exact standard error and an empty standard output.
TEST(CliUsage, EachBadCommandLineExitsWithTwoAndSaysWhy)
{
    // Each entry pairs an argument list with its expected message; the cases cover missing and
    // out-of-range values, malformed expectations, options that clash, and options given to a
    // command that does not take them.
    const UsageCase cases[] = {
        {measure({QStringLiteral("--b"), QStringLiteral("150")}), "Chybí volba --a."},
        {measure({QStringLiteral("--a"), QStringLiteral("100"), QStringLiteral("--b"), QStringLiteral("256")}),
         "Hodnota --b musí být celé číslo 0–255: 256"},
        {measure({QStringLiteral("--a"), QStringLiteral("-1"), QStringLiteral("--b"), QStringLiteral("0")}),
         "Hodnota --a musí být celé číslo 0–255: -1"},
        {measure({QStringLiteral("--a"), QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2"),
                  QStringLiteral("--expect"), QStringLiteral("A.wobble<3")}),
         "Neznámý údaj wobble v požadavku A.wobble<3 (známé: initial, final, peak, rise, overshoot, settling, K, T, "
         "L, zeta, wn, rms, Kp, Ti, Td, Ms, GM, PM)"},
        {measure({QStringLiteral("--a"), QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2"),
                  QStringLiteral("--expect"), QStringLiteral("C.rise<3")}),
         "Neznámý motor C v požadavku C.rise<3 (jen A nebo B)"},
        {measure({QStringLiteral("--a"), QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2"),
                  QStringLiteral("--expect"), QStringLiteral("A.overshoot<<40")}),
         "Nesrozumitelný požadavek: A.overshoot<<40 (např. A.overshoot<=40 nebo A.final=100±2)"},
        {measure({QStringLiteral("--a"), QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2"),
                  QStringLiteral("--expect"), QStringLiteral("A.rise<3±1")}),
         "Nesrozumitelný požadavek: A.rise<3±1 (např. A.overshoot<=40 nebo A.final=100±2)"},
        {measure({QStringLiteral("--a"), QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2"),
                  QStringLiteral("--timeout"), QStringLiteral("0")}),
         "Hodnota --timeout musí být kladný počet sekund: 0"},
        {measure({QStringLiteral("--a"), QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2"),
                  QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("--json"), QStringLiteral("-")}),
         "Na standardní výstup může jít jen jedno z -o a --json."},
        // The period field's limits: a positive number of ms, an hour at most.
        {{QStringLiteral("analyze"), QStringLiteral("x.csv"), QStringLiteral("--period"), QStringLiteral("3600001")},
         "Hodnota --period musí být kladný počet ms: 3600001"},
        {{QStringLiteral("analyze"), QStringLiteral("x.csv"), QStringLiteral("--period"), QStringLiteral("inf")},
         "Hodnota --period musí být kladný počet ms: inf"},
        {measure({QStringLiteral("--a"), QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2"),
                  QStringLiteral("--from"), QStringLiteral("50")}),
         "Hodnota --from musí být dvojice A,B celých čísel 0–255, např. 0,0: 50"},
        {measure({QStringLiteral("--a"), QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2"),
                  QStringLiteral("--from"), QStringLiteral("0,256")}),
         "Hodnota --from musí být dvojice A,B celých čísel 0–255, např. 0,0: 0,256"},
        {measure({QStringLiteral("--a"), QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2"),
                  QStringLiteral("--settle"), QStringLiteral("1")}),
         "Volba --settle platí jen s --from."},
        {measure({QStringLiteral("--a"), QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2"),
                  QStringLiteral("--from"), QStringLiteral("0,0"), QStringLiteral("--settle"), QStringLiteral("-1")}),
         "Hodnota --settle musí být počet sekund 0–3600: -1"},
        // Only a whole number in range: no valid prefix is kept, no period shorter than 1 µs.
        {{QStringLiteral("analyze"), QStringLiteral("x.csv"), QStringLiteral("--period"), QStringLiteral("7x")},
         "Hodnota --period musí být kladný počet ms: 7x"},
        {{QStringLiteral("analyze"), QStringLiteral("x.csv"), QStringLiteral("--period"), QStringLiteral("5000000")},
         "Hodnota --period musí být kladný počet ms: 5000000"},
        {{QStringLiteral("analyze"), QStringLiteral("x.csv"), QStringLiteral("--period"), QStringLiteral("1e-9")},
         "Hodnota --period musí být kladný počet ms: 1e-9"},
        {measure({QStringLiteral("--a"), QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2"),
                  QStringLiteral("--rest"), QStringLiteral("2s")}),
         "Hodnota --rest musí být počet sekund 0–3600: 2s"},
        {measure({QStringLiteral("--a"), QStringLiteral("1x"), QStringLiteral("--b"), QStringLiteral("2")}),
         "Hodnota --a musí být celé číslo 0–255: 1x"},
        // The prediction's shortest controller period, a thousandth of a sample, in ms with a period.
        {tune({QStringLiteral("--period"), QStringLiteral("10"), QStringLiteral("--controller-period"),
               QStringLiteral("1e-8")}),
         "Hodnota --controller-period musí být 0 (spojitý regulátor) nebo aspoň 0,001 vzorku: 1e-8"},
        {tune({QStringLiteral("--controller-period"), QStringLiteral("0,0009")}),
         "Hodnota --controller-period musí být 0 (spojitý regulátor) nebo aspoň 0,001 vzorku: 0,0009"},
        // An empty name wrote nothing and exited with 0.
        {measure({QStringLiteral("--a"), QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2"),
                  QStringLiteral("--json=")}),
         "Volba --json chce název souboru, nebo - pro standardní výstup."},
        {measure({QStringLiteral("--a"), QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2"),
                  QStringLiteral("-o"), QString()}),
         "Volba -o chce název souboru, nebo - pro standardní výstup."},
        {measure({QStringLiteral("--a"), QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2"),
                  QStringLiteral("--output=")}),
         "Volba -o chce název souboru, nebo - pro standardní výstup."},
        {{QStringLiteral("analyze"), QStringLiteral("x.csv"), QStringLiteral("--json"), QString()},
         "Volba --json chce název souboru, nebo - pro standardní výstup."},
        {{QStringLiteral("measure")}, "Chybí port."},
        {{QStringLiteral("analyze")}, "Chybí soubor."},
        {{QStringLiteral("analyze"), QStringLiteral("x.csv"), QStringLiteral("--repeat"), QStringLiteral("2")},
         "Příkaz analyze nebere volbu --repeat"},
        {{}, "Chybí příkaz."},
        {{QStringLiteral("calibrate")}, "Neznámý příkaz: calibrate"},
        {{QStringLiteral("ports"), QStringLiteral("--a"), QStringLiteral("1")}, "Příkaz ports nebere volbu -a"},
        // Tuning: the rules, controllers and motors there are, times that are non-negative numbers.
        {tune({QStringLiteral("--rule"), QStringLiteral("simc,pid")}),
         "Neznámé pravidlo ladění pid (známá: robust, simc, amigo, lambda, imc, zn, cohen-coon, chr0, chr20, all)"},
        {tune({QStringLiteral("--rule"), QString()}),
         "Neznámé pravidlo ladění  (známá: robust, simc, amigo, lambda, imc, zn, cohen-coon, chr0, chr20, all)"},
        {tune({QStringLiteral("--controller"), QStringLiteral("pd")}), "Hodnota --controller musí být pi nebo pid: pd"},
        {tune({QStringLiteral("--motor"), QStringLiteral("C")}), "Hodnota --motor musí být A nebo B: C"},
        {tune({QStringLiteral("--motor"), QStringLiteral("AB")}), "Hodnota --motor musí být A nebo B: AB"},
        {tune({QStringLiteral("--expect"), QStringLiteral("ab.Kp>1")}),
         "Neznámý motor ab v požadavku ab.Kp>1 (jen A nebo B)"},
        {tune({QStringLiteral("--tc"), QStringLiteral("-1")}), "Hodnota --tc musí být nezáporné číslo: -1"},
        {tune({QStringLiteral("--tc"), QStringLiteral("nan")}), "Hodnota --tc musí být nezáporné číslo: nan"},
        {tune({QStringLiteral("--controller-period"), QStringLiteral("10ms")}),
         "Hodnota --controller-period musí být nezáporné číslo: 10ms"},
        {tune({QStringLiteral("--controller-period"), QStringLiteral("inf")}),
         "Hodnota --controller-period musí být nezáporné číslo: inf"},
        {tune({QStringLiteral("--repeat"), QStringLiteral("2")}), "Příkaz tune nebere volbu --repeat"},
        {{QStringLiteral("tune")}, "Chybí soubor."},
        {{QStringLiteral("analyze"), QStringLiteral("x.csv"), QStringLiteral("--rule"), QStringLiteral("simc")},
         "Příkaz analyze nebere volbu --rule"},
        {measure({QStringLiteral("--a"), QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2"),
                  QStringLiteral("--tc"), QStringLiteral("3")}),
         "Volba --tc platí jen s --tune."},
        // A limit on a row that is never evaluated.
        {{QStringLiteral("analyze"), QStringLiteral("x.csv"), QStringLiteral("--expect"), QStringLiteral("A.Ms<=1.6")},
         "Požadavek A.Ms<=1.6 potřebuje ladění: příkaz tune nebo volbu --tune."},
        {tune({QStringLiteral("--motor"), QStringLiteral("A"), QStringLiteral("--expect"), QStringLiteral("B.PM>=45")}),
         "Požadavek B.PM>=45 se týká motoru, který se neladí."},
    };
    // A failing case does not stop the loop, because EXPECT_EQ is used, so one run reports every
    // broken case.
    for (const UsageCase &c : cases) {
        // The joined arguments, such as "measure /nonexistent/port --b 150", label any failure so
        // the case can be found in the table.
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // A fresh CliProcess per case keeps one run's output from leaking into the next.
        CliProcess cli;
        const auto run = cli.run(c.arguments);
        // Status 2 marks a usage error, which keeps it apart from 0 for success and from other
        // failures.
        EXPECT_EQ(run.exitCode, 2);
        // The whole of standard error must match: the program-name prefix, the message, one
        // newline and then the Usage text, so any extra or missing line fails the case.
        EXPECT_EQ(run.err, "prechodovka-cli: " + c.message + "\n" + Usage);
        // Nothing may reach standard output, even in the case that names "-" for both -o and
        // --json.
        EXPECT_EQ(run.out, "");
    }
}

// An option Qt's parser does not know must still yield status 2, the program's prefix and the
// usage text.
TEST(CliUsage, AnUnknownOptionIsAUsageErrorNotQtsOwnExit)
{
    CliProcess cli;
    const auto run = cli.run(measure({QStringLiteral("--a"), QStringLiteral("1"), QStringLiteral("--b"),
                                      QStringLiteral("2"), QStringLiteral("--bogus")}));
    // Status 2 shows the program handled the parse failure itself.
    EXPECT_EQ(run.exitCode, 2);
    // Qt's parser words it (in Czech where Qt's Czech is installed); it names the option.
    EXPECT_EQ(run.err.rfind("prechodovka-cli: ", 0), 0u) << run.err;
    // Only the option's name is checked, because the rest of the wording comes from Qt's
    // translation and varies with the installed language.
    EXPECT_NE(run.err.find("bogus"), std::string::npos) << run.err;
    // The usage text must appear somewhere after Qt's message, not necessarily right after the
    // first line.
    EXPECT_NE(run.err.find(Usage), std::string::npos) << run.err;
}

// POSIX's order: LC_ALL, then LC_MESSAGES, then LANG; a language the program lacks is Czech.
TEST(CliUsage, SpeaksTheLanguageTheEnvironmentNamesCzechOtherwise)
{
    // Both expected first lines come from the same refusal, a missing --a, in each of the two
    // languages.
    const std::string english = "prechodovka-cli: Missing option --a.";
    const std::string czech = "prechodovka-cli: Chybí volba --a.";
    const struct {
        // Variables are kept as ordered pairs so a case can set several at once and the trace
        // lists them in the table's order.
        std::vector<std::pair<const char *, const char *>> variables;
        std::string line;
    } cases[] = {
        {{}, czech},
        {{{"LANG", "en_GB.UTF-8"}}, english},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LANG", "cs_CZ.UTF-8"}}, english},
        {{{"LC_ALL", "cs_CZ.UTF-8"}, {"LANG", "en_US.UTF-8"}}, czech},
        {{{"LC_MESSAGES", "en"}, {"LANG", "cs_CZ.UTF-8"}}, english},
        {{{"LANG", "de_DE.UTF-8"}}, czech},
        {{{"LANG", "C"}}, czech},
        {{{"LC_ALL", ""}, {"LANG", "en_US@euro"}}, english},
    };
    // The cases cover no variables, LC_ALL overriding LANG in both directions, and LC_MESSAGES
    // overriding LANG. They also cover two unsupported locales (de_DE and C) that fall back to
    // Czech, and an empty LC_ALL that is passed over so LANG decides, with its @euro modifier
    // still read as English.
    for (const auto &c : cases) {
        // A default-constructed QProcessEnvironment is empty, so only the variables listed for the
        // case are added here.
        QProcessEnvironment variables;
        std::string trace;
        for (const auto &[name, value] : c.variables) {
            variables.insert(QLatin1String(name), QLatin1String(value));
            // Builds a label such as "LANG=en_GB.UTF-8 " for the trace; the empty case gives an
            // empty label.
            trace += std::string(name) + "=" + value + " ";
        }
        SCOPED_TRACE(trace);
        // The window's settings say English: they play no part.
        CliProcess cli(nullptr, "language=en\n");
        cli.setLocaleVariables(variables);
        // Leaving out --a while giving --b produces the message in whichever language is chosen,
        // before any port would be touched.
        const auto run = cli.run(measure({QStringLiteral("--b"), QStringLiteral("150")}));
        EXPECT_EQ(run.exitCode, 2);
        // Only the text before the first newline is compared, so the usage text that follows plays
        // no part; if there were no newline, find returns npos and the whole output is compared.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.line);
    }
}

// Help and version are answers, not errors, so both must exit with 0 and write to standard output.
TEST(CliUsage, HelpAndVersionAnswerWithZero)
{
    CliProcess cli;
    const auto help = cli.run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // Each fragment names an option, a command form or a manual page reference that the help text
    // must contain; a missing fragment is reported along with the full help output.
    for (const char *text : {"--expect <VÝRAZ>", "--timeout <S>", "measure PORT --a N --b N", "prechodovka-cli(1)",
                             "tune SOUBOR.csv", "--rule <PRAVIDLO>", "--tc <T>", "--controller-period <MS>"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text << "\n" << help.out;
    // A second CliProcess runs --version so it starts without any state from the help run.
    CliProcess again;
    const auto version = again.run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // Only the prefix is checked here; the exact version string is checked in the next test.
    EXPECT_EQ(version.out.rfind("prechodovka-cli ", 0), 0u) << version.out;
}

// A script runs it from any folder: a file there named as one of its libraries is not loaded
// (the loader stopped at it with "file too short", status 127, while the program had a run path).
TEST(CliUsage, StartsFromAFolderHoldingAFileNamedAsItsLibrary)
{
    // QTemporaryDir removes the folder and the decoy files when the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Each decoy bears the name of a shared library the program links against but holds plain
    // text, so loading one of them would fail.
    for (const char *name : {"libQt6Core.so.6", "libnlopt.so.0", "libstdc++.so.6"})
        ASSERT_TRUE(writeFile(folder.filePath(QLatin1String(name)), "not a library\n"));
    QProcess process;
    // The decoys only matter if the program starts inside their folder, so the working directory
    // is set to it.
    process.setWorkingDirectory(folder.path());
    // QProcess is used directly instead of CliProcess so that this test sets the working directory
    // itself.
    process.start(QStringLiteral(PRECHODOVKA_CLI), {QStringLiteral("--version")});
    // The 20-second limit ends the test rather than letting it hang if the program never exits.
    ASSERT_TRUE(process.waitForFinished(20000));
    // On failure the loader's or program's standard error is printed, showing why it did not
    // start.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // PRECHODOVKA_VERSION is joined to the literal by string concatenation, so the whole line must
    // match exactly, including the trailing newline.
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "prechodovka-cli " PRECHODOVKA_VERSION "\n");
}

} // namespace

namespace {

// Compares the ports command's plain and JSON listings with the list the test builds itself from
// availablePorts.
TEST(CliPorts, ListsThePortsTheWindowWouldList)
{
    // Looked up by the same function as the window's list, on the same machine.
    const std::vector<AvailablePort> present = availablePorts();
    // Each expected line is the port name, then a tab and the description only when the
    // description is non-empty, then a newline; with no ports the expected output is empty.
    std::string lines;
    QJsonArray expected;
    for (const AvailablePort &port : present) {
        const QString description = PortTexts::description(port);
        lines += port.name + (description.isEmpty() ? "" : "\t" + description.toStdString()) + "\n";
        // In JSON every port carries a description key, even when its text is empty.
        expected.append(QJsonObject{{QStringLiteral("name"), QString::fromStdString(port.name)},
                                    {QStringLiteral("description"), description}});
    }
    CliProcess cli;
    const auto plain = cli.run({QStringLiteral("ports")});
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.out, lines);
    CliProcess again;
    // A bare --json with no file name writes to standard output, unlike "--json=", which the usage
    // cases refuse.
    const auto json = again.run({QStringLiteral("ports"), QStringLiteral("--json")});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    // Comparing parsed objects instead of raw text makes the check independent of whitespace and
    // key order.
    EXPECT_EQ(parsed(json.out), (QJsonObject{{QStringLiteral("ports"), expected}})) << json.out;
}

} // namespace
