// "Otevřít měření…" and the reference curve on the real window: a file back onto the chart as
// if measured, a file that is not a table refused with one box and nothing changed, and a
// reference drawn darker, dashed and behind, with the read-out's differences.
#include "chart/Chart.h"
#include "display/CurveColours.h"
#include "export/MeasurementExport.h"
#include "journal/MeasurementJournal.h"
#include "journal/MeasurementOpening.h"
#include "link/SampleTable.h"
#include "readout/MeasurementPanel.h"
#include "readout/ReferenceCurves.h"
#include "WindowTest.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

namespace {

Measurement measurementOf(int pairs, int (*a)(int), int (*b)(int), std::optional<Measurement::Trigger> trigger = {})
{
    SampleStore store;
    for (int i = 0; i < pairs; ++i) {
        store.SamplesA[static_cast<std::size_t>(i)] = a(i);
        store.SamplesB[static_cast<std::size_t>(i)] = b(i);
    }
    store.SampleCount = pairs;
    return Measurement(store, trigger, "COM1");
}

int rising(int i)
{
    return std::min(200, i * 5);
}
int falling(int i)
{
    return std::max(20, 250 - i * 3);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MeasurementFilesTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WindowTest::SetUp();
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // "Otevřít měření…" answered with `path`.
    void open(const QString &path)
    {
        form->Opening->setFileAsker([path](const QString &, const QString &) { return path; });
        form->Opening->openAction()->trigger();
    }

    std::vector<double> column(const DataContainer &container)
    {
        std::vector<double> values;
        for (int i = 0; i < container.rowCount(); ++i)
            values.push_back(container.row(i).value(2));
        return values;
    }

    QTemporaryDir dir;
};

TEST_F(MeasurementFilesTest, OpenedFileIsDrawnAsIfMeasuredAndSavesBackByteForByte)
{
    const Measurement original = measurementOf(93, rising, falling);
    const std::string own = sampleTable(original, ',');
    // As Czech Excel saves it back: BOM, semicolons, CRLF.
    QByteArray excel = QByteArray::fromStdString(sampleTable(original, ';')).replace("\n", "\r\n");
    excel.prepend("\xEF\xBB\xBF");
    for (const auto &[name, bytes] : {std::pair{QStringLiteral("vlastni.csv"), QByteArray::fromStdString(own)},
                                      std::pair{QStringLiteral("z excelu.csv"), excel}}) {
        SCOPED_TRACE(name.toStdString());
        const QString journal = form->Journal->folder();
        form->Journal->measurementEnded();
        const QStringList journalBefore = QDir(journal).entryList(QDir::Files);
        open(write(name, bytes));
        EXPECT_EQ(takeErrorBox(), QString());
        EXPECT_EQ(form->ContainerA.rowCount(), 80);
        std::vector<double> expectedA;
        for (int i = 0; i < 80; ++i)
            expectedA.push_back(rising(i));
        EXPECT_EQ(column(form->ContainerA), expectedA);
        EXPECT_EQ(form->Readout->status()->text(), QStringLiteral("Otevřeno: ") + name);
        EXPECT_EQ(form->Readout->cell(Motor::A, 1)->text(), QStringLiteral("200"));
        // Already a file: the journal does not copy it.
        form->Journal->measurementEnded();
        EXPECT_EQ(QDir(journal).entryList(QDir::Files), journalBefore);

        // Saved again: the program's own format, all 93 pairs.
        const QString saved = dir.filePath(QStringLiteral("znovu.csv"));
        QFile::remove(saved);
        form->Export->setFileNameAsker([saved](const QString &, const QString &, const QStringList &filters) {
            return FileChoice{saved, filters[0]};
        });
        ASSERT_TRUE(form->Export->saveDataAction()->isEnabled());
        form->Export->saveDataAction()->trigger();
        EXPECT_EQ(readFile(saved).toStdString(), own);
    }
}

TEST_F(MeasurementFilesTest, FileThatIsNotATableGivesOneBoxAndChangesNothing)
{
    const Measurement shown = measurementOf(80, rising, falling, Measurement::Trigger{{100, 150}, {}});
    form->showMeasurement(shown);
    const std::vector<double> before = column(form->ContainerA);
    const QString status = form->Readout->status()->text();
    struct Case {
        const char *name;
        QByteArray bytes;
        QString says; // after the path
    };
    const Case cases[] = {
        {"no header", "0,1,2\n1,2,3\n", QStringLiteral("řádek 1: chybí záhlaví sample,motor_a,motor_b")},
        {"value above 255", "sample;motor_a;motor_b\r\n0;1;2\r\n1;256;3\r\n",
         QStringLiteral("řádek 3: hodnota mimo 0–255")},
        {"decimal", "sample,motor_a,motor_b\n0,1,2\n1,2.5,3\n", QStringLiteral("řádek 3: pole není celé číslo")},
        {"indices out of order", "sample,motor_a,motor_b\n0,1,2\n2,2,3\n",
         QStringLiteral("řádek 3: čísla vzorků nejdou po sobě od 0")},
        {"one row", "sample,motor_a,motor_b\n0,1,2\n", QStringLiteral("řádek 2: méně než 2 řádky dat")},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10),
         QStringLiteral("řádek 1: není to text v UTF-8 (binární soubor?)")},
        {"over 1 MiB", QByteArray(1024 * 1024 + 1, '\n'), QStringLiteral("soubor je větší než 1 MiB")},
        {"set-point above 255", "# time=2026-12-15T06:12:33.123Z\n# to_a=256\n# to_b=0\nsample,motor_a,motor_b\n",
         QStringLiteral("řádek 2: údaj „# klíč=hodnota“ je neplatný, zdvojený nebo bez své dvojice")},
        {"period over an hour", "# period_ms=3600000.5\nsample,motor_a,motor_b\n0,1,2\n1,2,3\n",
         QStringLiteral("perioda vzorkování period_ms mimo rozsah (nejvýše hodina)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("spatny.csv"), c.bytes);
        open(path);
        QMessageBox *box = form->Errors->current();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(), QStringLiteral("Soubor %1 není tabulka měření: %2")
                                                 .arg(QDir::toNativeSeparators(path), c.says)
                                                 .toStdString());
        EXPECT_TRUE(form->Errors->waiting().isEmpty());
        box->accept();
        EXPECT_EQ(column(form->ContainerA), before);
        EXPECT_EQ(form->Readout->status()->text(), status);
    }
    open(dir.filePath(QStringLiteral("neni.csv")));
    EXPECT_TRUE(
        takeErrorBox().startsWith(QStringLiteral("Soubor %1 nelze otevřít: ")
                                      .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("neni.csv"))))));
    EXPECT_EQ(column(form->ContainerA), before);
}

// Pixels of the chart as painted that are `colour` (the reference's darker red or green)
// blended into the white by the antialiasing: the live curves' red and lime (full red or
// green, 255) are not, nor anything grey.
// With `fullestRow`, the most of them in one row.
int pixelsOf(Chart *chart, const QColor &colour, int *fullestRow = nullptr)
{
    const QImage image = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const bool red = colour.red() > colour.green();
    int count = 0;
    int fullest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int row = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel(image.pixel(x, y));
            const int own = red ? pixel.red() : pixel.green();
            const int other = red ? pixel.green() : pixel.red();
            row += own < 0xf0 && own > other + 0x20 && std::abs(other - pixel.blue()) <= 2;
        }
        count += row;
        fullest = std::max(fullest, row);
    }
    if (fullestRow)
        *fullestRow = fullest;
    return count;
}

int flat50(int)
{
    return 50;
}
int flat120(int)
{
    return 120;
}
int flat200(int)
{
    return 200;
}

TEST_F(MeasurementFilesTest, ReferenceIsDrawnDarkerDashedAndBehindWithTheDifferences)
{
    // Flat curves draw level lines, whose pixels keep their pens' exact colours.
    const Measurement reference = measurementOf(80, flat50, flat120);
    form->showMeasurement(reference);
    EXPECT_FALSE(form->Reference->clearAction()->isEnabled());
    ASSERT_TRUE(form->Reference->setAction()->isEnabled());
    EXPECT_EQ(form->Reference->setAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    form->Reference->setAction()->trigger();
    // Motor A as the reference's, motor B higher.
    form->showMeasurement(measurementOf(80, flat50, flat200));

    int fullestRow = 0;
    const int darkRed = pixelsOf(form->Plot, CurveColours::ReferenceA);
    const int darkGreen = pixelsOf(form->Plot, CurveColours::ReferenceB, &fullestRow);
    // A lies on the reference's A and covers it: behind. B's reference shows, dashed: no row
    // of it runs the plot's width (about the chart's less 40 pixels of axis), more than a
    // third of it does.
    EXPECT_EQ(darkRed, 0);
    EXPECT_GT(fullestRow, form->Plot->width() / 3) << darkGreen;
    EXPECT_LT(fullestRow, (form->Plot->width() - 40) * 4 / 5) << darkGreen;
    EXPECT_EQ(form->Readout->differenceCell(Motor::B, 0)->text(), QStringLiteral("+80"));
    EXPECT_EQ(form->Readout->differenceCell(Motor::A, 0)->text(), QStringLiteral("0"));
    EXPECT_TRUE(form->Readout->differenceCell(Motor::B, 0)->isVisibleTo(form->Readout));
    EXPECT_EQ(form->Readout->differenceCell(Motor::B, 0)->accessibleDescription(),
              QStringLiteral("Počátek, motor B, rozdíl od reference"));
    EXPECT_EQ(form->Readout->cell(Motor::B, 0)->accessibleDescription(), QStringLiteral("Počátek, motor B"));

    // A reference from a file, and then none.
    const QString path = write(QStringLiteral("ref.csv"),
                               QByteArray::fromStdString(sampleTable(measurementOf(80, flat120, flat50), ',')));
    form->Opening->setFileAsker([path](const QString &, const QString &) { return path; });
    form->Opening->openReferenceAction()->trigger();
    EXPECT_GT(pixelsOf(form->Plot, CurveColours::ReferenceA), form->Plot->width() / 3);
    EXPECT_EQ(form->Readout->differenceCell(Motor::B, 0)->text(), QStringLiteral("+150"));
    ASSERT_TRUE(form->Reference->clearAction()->isEnabled());
    form->Reference->clearAction()->trigger();
    EXPECT_EQ(pixelsOf(form->Plot, CurveColours::ReferenceA) + pixelsOf(form->Plot, CurveColours::ReferenceB), 0);
    EXPECT_FALSE(form->Readout->differenceCell(Motor::B, 0)->isVisibleTo(form->Readout));
}

TEST_F(MeasurementFilesTest, CommandsAreInTheChartsMenuWithTheirShortcuts)
{
    const QList<QAction *> menu = form->Plot->actions();
    for (QAction *action : {form->Opening->openAction(), form->Opening->openReferenceAction(),
                            form->Reference->setAction(), form->Reference->clearAction()})
        EXPECT_TRUE(menu.contains(action)) << action->text().toStdString();
    EXPECT_EQ(form->Opening->openAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(form->Opening->openAction()->text(), QStringLiteral("Otevřít měření…"));
    EXPECT_EQ(form->Reference->setAction()->text(), QStringLiteral("Nastavit jako referenci"));
}

} // namespace
