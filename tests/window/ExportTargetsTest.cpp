// What "Uložit data…" does to what the operator names that is no new regular file: a FIFO is
// written through, a link is followed and kept, and the file of the measurement on the chart is
// not replaced by it, whichever name leads there.
#include "ExportSupport.h"
#include "journal/MeasurementOpening.h"
#include "WindowTest.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

namespace {

// Motor A climbs by 3 per sample up to 200 and motor B by 2 up to 150. For example, i = 70 gives
// (200, 140) and i = 99 gives (200, 150).
SamplePairs rising(int count)
{
    SamplePairs pairs;
    for (int i = 0; i < count; ++i)
        pairs.emplace_back(std::min(i * 3, 200), std::min(i * 2, 150));
    return pairs;
}

// lstat reports the path's own inode, so a link yields its own inode rather than its target's. A
// missing path yields 0.
ino_t inodeOf(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

class ExportTargetsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        form->Export->setFileNameAsker(dialog.asker());
        drawMeasurement(*form, rising(100), std::nullopt);
    }

    // The action runs the asker synchronously, so `answer` must be set before the trigger.
    void saveData(const QString &path)
    {
        dialog.answer = path;
        form->Export->saveDataAction()->trigger();
    }

    QByteArray contents(const QString &path) const
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, just like an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
    FileDialogStandIn dialog;
};

TEST_F(ExportTargetsTest, AFifoIsWrittenThroughAndStaysAFifo)
{
    const QString fifo = path("out.csv");
    // Opening a FIFO for writing blocks until a reader opens it. The reader thread must therefore
    // start before saveData, or the save never returns.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::string received;
    // The reader a FIFO waits for, as a plotting tool reading the export would be.
    std::thread reader([&] {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY);
        char buffer[4096];
        // The loop reads until end of file, which comes only when the export closes its end.
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            received.append(buffer, static_cast<std::size_t>(n));
        if (fd >= 0)
            ::close(fd);
    });
    saveData(fifo);
    reader.join();
    EXPECT_EQ(takeErrorBox(), QString());
    EXPECT_TRUE(tableHolds(QByteArray::fromStdString(received), ',', rising(100)));
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
    // lstat does not follow the path, so this checks that the FIFO itself was not swapped for a
    // regular file.
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(ExportTargetsTest, ALinkIsFollowedAndKept)
{
    const QString target = path("target.csv");
    const QString link = path("link.csv");
    // The target does not exist yet, so the save has to create it through the link.
    ASSERT_TRUE(QFile::link(target, link));
    saveData(link);
    EXPECT_EQ(takeErrorBox(), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_TRUE(tableHolds(contents(target), ',', rising(100)));
}

TEST_F(ExportTargetsTest, TheOpenedMeasurementsFileIsNotItsOwnExportByAnyName)
{
    const QString opened = path("opened.csv");
    saveData(opened);
    ASSERT_EQ(takeErrorBox(), QString());
    // The saved file becomes the measurement shown on the chart.
    form->Opening->setFileAsker([opened](const QString &, const QString &) { return opened; });
    form->Opening->openAction()->trigger();
    ASSERT_EQ(takeErrorBox(), QString());
    const QByteArray before = contents(opened);
    // A replacement by rename would keep equal contents but bring a new inode.
    const ino_t inode = inodeOf(opened);

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString link = path("link.csv");
    ASSERT_TRUE(QFile::link(opened, link));
    // Four routes to the same file: its own name, a link, a detour through "sub" (created above so
    // that ".." resolves), and the name without ".csv".
    for (const QString &name : {opened, link, path("sub/../opened.csv"), path("opened")}) {
        SCOPED_TRACE(name.toStdString());
        saveData(name);
        const QString box = takeErrorBox();
        // For the name without ".csv", the box must name the opened file's path; for the others,
        // it must name the path as given.
        EXPECT_TRUE(box.contains(QDir::toNativeSeparators(name.endsWith(QLatin1String(".csv")) ? name : opened)))
            << box.toStdString();
        EXPECT_EQ(inodeOf(opened), inode) << "not replaced";
        EXPECT_EQ(contents(opened), before);
    }

    // Another file is saved as ever.
    saveData(path("copy.csv"));
    EXPECT_EQ(takeErrorBox(), QString());
    // The copy equals the opened file, because the same measurement is on the chart.
    EXPECT_EQ(contents(path("copy.csv")), before);
}

} // namespace
