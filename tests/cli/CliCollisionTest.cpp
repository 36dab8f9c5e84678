// Outputs that would destroy the input or each other are refused as a usage error naming both,
// before the file is read over or a byte goes to the controller.
#include "CliProcess.h"
#include "CliRun.h"
#include "ScriptedController.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

// Written as run.csv and compared byte for byte after all cases, so a write through any of its
// aliases would show up as a difference.
const QByteArray Input = "sample,motor_a,motor_b\n0,0,0\n1,50,60\n2,90,120\n3,100,150\n";

// One command line and the exact text expected on stderr between the program's prefix and the
// usage text; every case must also exit with 2 and leave stdout empty.
struct Case {
    QStringList arguments; // %P: the port, names relative to the test's folder
    std::string message;   // after "prechodovka-cli: ", names as given
};

TEST(CliCollision, AnOutputThatIsTheInputOrAnotherOutputIsAUsageErrorAndNothingIsTouched)
{
    // The script answers the port with records, so a case that got as far as the controller would
    // leave bytes in received() or a count in triggers(), both checked at the end.
    ScriptedController controller(
        [](PseudoTerminal &terminal, int) { terminal.send(ScriptedController::records(100)); });
    QTemporaryDir dir;
    // The test and each CLI run share this folder, so relative names, file checks and the final
    // listing all mean the same place.
    QDir::setCurrent(dir.path());
    QFile input(QStringLiteral("run.csv"));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write(Input);
    input.close();
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("sub")));
    // link.csv and hard.csv reach run.csv under other names, one as a symbolic link and one as a
    // second directory entry for the same file, so comparing path text alone would let both
    // through.
    ASSERT_EQ(::symlink("run.csv", "link.csv"), 0);
    ASSERT_EQ(::link("run.csv", "hard.csv"), 0);
    // old-2.csv already exists: --repeat 2 with -o old.csv would write old-1.csv and old-2.csv, so
    // the last case must be refused rather than overwrite this one.
    QFile older(QStringLiteral("old-2.csv"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("kept\n");
    older.close();

    const QString port = QString::fromStdString(controller.path());
    const auto measure = [&](QStringList more) {
        return QStringList{QStringLiteral("measure"), port,
                           QStringLiteral("-a"),      QStringLiteral("100"),
                           QStringLiteral("-b"),      QStringLiteral("150")}
             + more;
    };
    // With --repeat 3, -o x.csv yields x-1.csv to x-3.csv, so --json x-2.csv meets the second of
    // them and the message names x-2.csv twice; new.csv does not exist, so that collision must be
    // found without the file.
    const Case cases[] = {
        {{QStringLiteral("tune"), QStringLiteral("run.csv"), QStringLiteral("--json"), QStringLiteral("run.csv")},
         "Výstup run.csv je týž soubor jako vstup run.csv."},
        {{QStringLiteral("analyze"), QStringLiteral("run.csv"), QStringLiteral("--json"), QStringLiteral("link.csv")},
         "Výstup link.csv je týž soubor jako vstup run.csv."},
        {{QStringLiteral("analyze"), QStringLiteral("link.csv"), QStringLiteral("--json"),
          QStringLiteral("sub/../run.csv")},
         "Výstup sub/../run.csv je týž soubor jako vstup link.csv."},
        {{QStringLiteral("analyze"), QStringLiteral("run.csv"), QStringLiteral("--json"), QStringLiteral("hard.csv")},
         "Výstup hard.csv je týž soubor jako vstup run.csv."},
        {measure({QStringLiteral("-o"), QStringLiteral("f"), QStringLiteral("--json"), QStringLiteral("f")}),
         "Výstupy f a f jsou týž soubor."},
        {measure({QStringLiteral("-o"), QStringLiteral("new.csv"), QStringLiteral("--json"),
                  QStringLiteral("sub/../new.csv")}),
         "Výstupy new.csv a sub/../new.csv jsou týž soubor."},
        {measure({QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("-o"), QStringLiteral("run.json"),
                  QStringLiteral("--json"), QStringLiteral("run.json")}),
         "Výstupy run.json a run.json jsou týž soubor."},
        {measure({QStringLiteral("--repeat"), QStringLiteral("3"), QStringLiteral("-o"), QStringLiteral("x.csv"),
                  QStringLiteral("--json"), QStringLiteral("x-2.csv")}),
         "Výstupy x-2.csv a x-2.csv jsou týž soubor."},
        {measure({QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("-o"), QStringLiteral("old.csv")}),
         "Soubor old-2.csv už existuje a opakované měření ho nepřepíše: zvolte jiný název."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        CliProcess cli;
        cli.process().setWorkingDirectory(dir.path());
        const auto run = cli.run(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "prechodovka-cli: " + c.message + "\n" + Usage);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(contents(QStringLiteral("run.csv")), Input);
    EXPECT_EQ(contents(QStringLiteral("old-2.csv")), QByteArray("kept\n"));
    // An exact listing: no case created an output, not even an empty one, and both links are still
    // in place.
    EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              (QStringList{QStringLiteral("hard.csv"), QStringLiteral("link.csv"), QStringLiteral("old-2.csv"),
                           QStringLiteral("run.csv"), QStringLiteral("sub")}));
    // A short grace period, so a byte sent late by any case would have reached the controller
    // before it is checked.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(controller.received(), "");
    EXPECT_EQ(controller.triggers(), 0);
}

} // namespace
