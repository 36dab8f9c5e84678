// Files that are no regular files, in the window: a FIFO no one writes (and a link to one) or a
// device, opened with Ctrl+O or lying in the journal's folder under a journal file's name, give
// the one-line reason at once instead of freezing the window on a read that never ends.
#include "journal/HistoryWindow.h"
#include "journal/MeasurementHistory.h"
#include "journal/MeasurementJournal.h"
#include "journal/MeasurementOpening.h"
#include "link/SampleTable.h"
#include "readout/MeasurementPanel.h"
#include "WindowTest.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

class SpecialFilesTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WindowTest::SetUp();
        fifo = dir.filePath(QStringLiteral("fifo.csv"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    }

    QTemporaryDir dir;
    QString fifo;
};

TEST_F(SpecialFilesTest, OpeningAFifoOrADeviceSaysItIsNoRegularFile)
{
    const QString link = dir.filePath(QStringLiteral("link.csv"));
    ASSERT_TRUE(QFile::link(fifo, link));
    const QString status = form->Readout->status()->text();
    for (const QString &path : {fifo, link, QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(path.toStdString());
        form->Opening->setFileAsker([path](const QString &, const QString &) { return path; });
        form->Opening->openAction()->trigger();
        EXPECT_EQ(takeErrorBox(), QStringLiteral("Soubor %1 nelze otevřít: není to obyčejný soubor").arg(path));
        EXPECT_EQ(form->Readout->status()->text(), status);
    }
}

TEST_F(SpecialFilesTest, HistoryListsALinkToAFifoAsUnreadable)
{
    const QString folder = form->Journal->folder();
    form->Journal->measurementEnded();
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString link = QDir(folder).filePath(QStringLiteral("prechodovka-2026-12-15-061233-A100-B150.csv"));
    ASSERT_TRUE(QFile::link(fifo, link));
    form->History->historyAction()->trigger();
    HistoryWindow *history = form->History->window();
    ASSERT_EQ(history->list()->rowCount(), 1);
    EXPECT_EQ(history->list()->index(0, JournalListModel::FirstFigure).data().toString(),
              QStringLiteral("nečitelný: nelze otevřít: není to obyčejný soubor"));
}

} // namespace
