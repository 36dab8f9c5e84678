// Every kind of name an output can be given, for each command that writes one: a regular file is
// replaced whole, a link is followed and kept, and what is no regular file (a FIFO, a terminal, a
// socket, the program's own standard output by a link) is written through and stays what it was.
// Everything here is the test's own: files, links, the FIFO, the pseudo-terminal and the socket.
#include "CliProcess.h"
#include "CliRun.h"
#include "PseudoTerminal.h"
#include "SimulatedController.h"
#include "link/SampleTable.h"
#include "SimulatorMeasurement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace {

using namespace std::chrono_literals;

std::string readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<unreadable>");
}

// Bytes from a descriptor that does not block, appended as they come.
void drainInto(int fd, std::string &into)
{
    char buffer[4096];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        into.append(buffer, static_cast<std::size_t>(n));
}

mode_t kindOnDisk(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// One kind of output: the name to give, how the test reads what reached it, and what must be
// there afterwards.
struct Target {
    QString name;
    std::function<void(std::string &)> collect = [](std::string &) {};
    std::function<std::string()> received{};
    std::function<void()> kept = [] {};
    QString standardOutputFile{}; // the program's standard output opened for appending, if any
};

struct Fixture {
    QTemporaryDir dir;
    QString at(const char *name) const { return dir.filePath(QLatin1String(name)); }
};

Target regularFile(Fixture &f)
{
    const QString name = f.at("out");
    EXPECT_TRUE(writeFile(name, "an older file\n"));
    return {.name = name,
            .received = [name] { return readAll(name); },
            .kept = [name] { EXPECT_EQ(kindOnDisk(name), S_IFREG); }};
}

Target newName(Fixture &f)
{
    const QString name = f.at("new");
    return {.name = name, .received = [name] { return readAll(name); }};
}

// A link into another folder: the file is replaced there, the link stays, nothing is left beside
// the link.
Target linkToFile(Fixture &f)
{
    QDir(f.dir.path()).mkdir(QStringLiteral("elsewhere"));
    const QString target = f.at("elsewhere/real");
    EXPECT_TRUE(writeFile(target, "the older target\n"));
    const QString link = f.at("link");
    EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    return {.name = link,
            .received = [target] { return readAll(target); },
            .kept =
                [link, target, &f] {
                    EXPECT_EQ(kindOnDisk(link), S_IFLNK);
                    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
                    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                              (QStringList{QStringLiteral("elsewhere"), QStringLiteral("link")}));
                }};
}

Target danglingLink(Fixture &f)
{
    const QString target = f.at("made");
    const QString link = f.at("dangling");
    EXPECT_EQ(::symlink("made", QFile::encodeName(link).constData()), 0);
    return {.name = link,
            .received = [target] { return readAll(target); },
            .kept = [link] { EXPECT_EQ(kindOnDisk(link), S_IFLNK); }};
}

Target fifo(Fixture &f)
{
    const QString name = f.at("fifo");
    EXPECT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    // Open before the program: its open() then finds a reader and does not wait.
    auto fd = std::make_shared<int>(::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK));
    auto got = std::make_shared<std::string>();
    return {.name = name,
            .collect = [fd, got](std::string &) { drainInto(*fd, *got); },
            .received =
                [fd, got] {
                    drainInto(*fd, *got);
                    ::close(*fd);
                    return *got;
                },
            .kept = [name] { EXPECT_EQ(kindOnDisk(name), S_IFIFO); }};
}

Target terminal(Fixture &)
{
    auto pty = std::make_shared<PseudoTerminal>();
    auto got = std::make_shared<std::string>();
    const QString name = QString::fromStdString(pty->path());
    return {.name = name,
            .collect = [pty, got](std::string &) { drainInto(pty->master(), *got); },
            .received =
                [pty, got] {
                    *got += pty->receiveUntilQuiet(100ms);
                    return *got;
                },
            .kept = [name] { EXPECT_EQ(kindOnDisk(name), S_IFCHR); }};
}

Target socketFile(Fixture &f)
{
    const QString name = f.at("socket");
    auto listener = std::make_shared<int>(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(name);
    std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
    EXPECT_EQ(::bind(*listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(*listener, 4), 0);
    auto peer = std::make_shared<int>(-1);
    auto got = std::make_shared<std::string>();
    const auto collect = [listener, peer, got](std::string &) {
        if (*peer < 0)
            *peer = ::accept4(*listener, nullptr, nullptr, SOCK_NONBLOCK);
        drainInto(*peer, *got);
    };
    return {.name = name,
            .collect = collect,
            .received =
                [collect, listener, peer, got] {
                    std::string unused;
                    collect(unused);
                    ::close(*peer);
                    ::close(*listener);
                    return *got;
                },
            .kept = [name] { EXPECT_EQ(kindOnDisk(name), S_IFSOCK); }};
}

// A link of the test's own to the program's standard output, a pipe the test reads.
Target standardOutputLink(Fixture &f)
{
    const QString link = f.at("to-stdout");
    EXPECT_EQ(::symlink("/proc/self/fd/1", QFile::encodeName(link).constData()), 0);
    return {.name = link, .received = nullptr, .kept = [link] { EXPECT_EQ(kindOnDisk(link), S_IFLNK); }};
}

// The same with standard output a regular file opened for appending, as `>> log` does: what was
// in it stays, the output follows.
Target appendedStandardOutput(Fixture &f)
{
    const QString link = f.at("to-stdout");
    const QString log = f.at("log");
    EXPECT_TRUE(writeFile(log, "earlier lines\n"));
    EXPECT_EQ(::symlink("/proc/self/fd/1", QFile::encodeName(link).constData()), 0);
    return {.name = link,
            .received =
                [log] {
                    const std::string all = readAll(log);
                    EXPECT_EQ(all.rfind("earlier lines\n", 0), 0u);
                    return all.substr(std::strlen("earlier lines\n"));
                },
            .kept = [link] { EXPECT_EQ(kindOnDisk(link), S_IFLNK); },
            .standardOutputFile = log};
}

using MakeTarget = Target (*)(Fixture &);

struct Kind {
    const char *name;
    MakeTarget make;
};

const Kind Kinds[] = {
    {"regular file", regularFile},
    {"new name", newName},
    {"link to a file elsewhere", linkToFile},
    {"link to nothing yet", danglingLink},
    {"FIFO", fifo},
    {"pseudo-terminal", terminal},
    {"socket", socketFile},
    {"link to standard output", standardOutputLink},
    {"link to standard output appended to a file", appendedStandardOutput},
};

// Runs the program, collecting from the target while it runs (a FIFO or a terminal holds only so
// much); standard output too, unless it goes to a file.
CliProcess::Finished runInto(CliProcess &cli, const QStringList &arguments, Target &target)
{
    if (!target.standardOutputFile.isEmpty())
        cli.process().setStandardOutputFile(target.standardOutputFile, QIODevice::Append);
    cli.start(arguments);
    std::string unused;
    for (int i = 0; i < 2000 && cli.process().state() != QProcess::NotRunning; ++i) {
        cli.process().waitForFinished(10);
        target.collect(unused);
    }
    return cli.finish();
}

class CliOutputKinds : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        EXPECT_TRUE(writeFile(file(), QByteArray::fromStdString(sampleTable(simulatorMeasurement(100, 150), ','))));
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    static QString file() { return folder->filePath(QStringLiteral("step.csv")); }
    static QTemporaryDir *folder;
};

QTemporaryDir *CliOutputKinds::folder = nullptr;

TEST_F(CliOutputKinds, AnalyzeAndTuneWriteTheirJsonThroughEveryKindAndKeepIt)
{
    for (const char *command : {"analyze", "tune"}) {
        // What the command gives on standard output by "-", the other way the JSON is written.
        CliProcess reference;
        const auto expected =
            reference.run({QLatin1String(command), file(), QStringLiteral("--json"), QStringLiteral("-")});
        ASSERT_EQ(expected.exitCode, 0) << expected.err;
        for (const Kind &kind : Kinds) {
            SCOPED_TRACE(std::string(command) + " --json to a " + kind.name);
            Fixture fixture;
            Target target = kind.make(fixture);
            CliProcess cli;
            const auto run = runInto(
                cli, {QLatin1String(command), file(), QStringLiteral("--json"), target.name, QStringLiteral("-q")},
                target);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(target.received ? target.received() : run.out, expected.out);
            target.kept();
        }
    }
}

TEST_F(CliOutputKinds, MeasureWritesItsCsvAndJsonThroughEveryKindAndKeepsIt)
{
    SimulatedController controller({QStringLiteral("--fast")});
    for (const char *option : {"-o", "--json"}) {
        for (const Kind &kind : Kinds) {
            SCOPED_TRACE(std::string("measure ") + option + " to a " + kind.name);
            Fixture fixture;
            Target target = kind.make(fixture);
            CliProcess cli;
            const auto run = runInto(cli,
                                     {QStringLiteral("measure"), path(controller), QStringLiteral("-a"),
                                      QStringLiteral("100"), QStringLiteral("-b"), QStringLiteral("150"),
                                      QLatin1String(option), target.name, QStringLiteral("-q")},
                                     target);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            const std::string got = target.received ? target.received() : run.out;
            if (std::string_view(option) == "-o") {
                // The file's "# key=value" lines (time, set-points) come before the table.
                const auto table = got.find("\nsample,motor_a,motor_b\n0,");
                ASSERT_NE(table, std::string::npos) << got;
                EXPECT_EQ(got.rfind("# time=", 0), 0u) << got;
                EXPECT_EQ(std::count(got.begin() + static_cast<std::ptrdiff_t>(table) + 1, got.end(), '\n'), 101)
                    << got;
            } else {
                const QJsonObject document = parsed(got);
                EXPECT_EQ(document[QStringLiteral("status")].toString(), QStringLiteral("ok")) << got;
                EXPECT_EQ(document[QStringLiteral("measurements")][0][QStringLiteral("pairs")].toArray().size(), 100);
            }
            target.kept();
        }
    }
}

// What cannot take the output is an error naming it and the reason, before the controller is
// touched for measure, and leaves it as it was.
TEST_F(CliOutputKinds, AFolderOrASocketWithoutListenerIsAnErrorWithThePathAndTheReason)
{
    Fixture fixture;
    const QString folderName = fixture.at("folder");
    QDir(fixture.dir.path()).mkdir(QStringLiteral("folder"));
    const QString stale = fixture.at("stale");
    {
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(stale);
        std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(listener); // the name stays, nobody listens
    }
    const struct {
        QStringList arguments;
        QString name;
        std::string reason;
    } cases[] = {
        {{QStringLiteral("analyze"), file(), QStringLiteral("--json"), folderName},
         folderName,
         "Filename refers to a directory"},
        {{QStringLiteral("measure"), QStringLiteral("/nonexistent/port"), QStringLiteral("-a"), QStringLiteral("1"),
          QStringLiteral("-b"), QStringLiteral("2"), QStringLiteral("-o"), folderName},
         folderName,
         "Filename refers to a directory"},
        {{QStringLiteral("analyze"), file(), QStringLiteral("--json"), stale}, stale, "Connection refused"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // In English, so that the reasons are Qt's and the system's own words.
        CliProcess cli("en");
        const auto run = cli.run(c.arguments);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err, "prechodovka-cli: Cannot save the file: " + c.name.toStdString() + ": " + c.reason + "\n");
    }
    EXPECT_EQ(kindOnDisk(folderName), S_IFDIR);
    EXPECT_TRUE(QDir(folderName).isEmpty());
    EXPECT_EQ(kindOnDisk(stale), S_IFSOCK);
}

} // namespace
