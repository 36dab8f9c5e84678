// Saving from the window without a port: the measurement is handed to the export as the
// window does when it draws one. The same on both platforms.
#include "Chart.h"
#include "ExportSupport.h"
#include "WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

Measurement::Trigger triggerAt(Setpoints setpoints, const QDateTime &time)
{
    return {setpoints, std::chrono::system_clock::time_point(std::chrono::milliseconds(time.toMSecsSinceEpoch()))};
}

SamplePairs pairsOf(int count)
{
    SamplePairs pairs;
    for (int i = 0; i < count; ++i)
        pairs.emplace_back((i * 5) % 256, 240 - i);
    return pairs;
}

class ExportFileTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        form->Export->setFileNameAsker(dialog.asker());
    }

    // The chart loaded with `pairs`, asked for by `trigger`, as the window does.
    void draw(const SamplePairs &pairs, const std::optional<Measurement::Trigger> &trigger)
    {
        SampleStore store;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            store.SamplesA[i] = pairs[i].first;
            store.SamplesB[i] = pairs[i].second;
        }
        store.SampleCount = static_cast<int>(pairs.size());
        form->showMeasurement(Measurement(store, trigger, "COM1"));
    }

    // Asks the export to save with the dialog answering `path`.
    void save(QAction *action, const QString &path)
    {
        dialog.answer = path;
        action->trigger();
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QStringList files() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir dir;
    FileDialogStandIn dialog;
    const Measurement::Trigger info = triggerAt({100, 150}, QDateTime(QDate(2026, 12, 15), QTime(6, 12, 40)));
};

TEST_F(ExportFileTest, ProposedNameCarriesDateTimeAndSetPoints)
{
    struct Case {
        Measurement::Trigger info;
        const char *stem;
    };
    const Case cases[] = {
        {triggerAt({100, 150}, QDateTime(QDate(2026, 12, 15), QTime(6, 12, 40))),
         "prechodovka-2026-12-15-0612-A100-B150"},
        {triggerAt({0, 255}, QDateTime(QDate(2027, 1, 2), QTime(23, 5, 59))), "prechodovka-2027-01-02-2305-A0-B255"},
    };
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    for (const Case &c : cases) {
        draw(pairsOf(80), c.info);
        save(form->Export->saveDataAction(), {});
        save(form->Export->savePictureAction(), {});
        ASSERT_EQ(dialog.proposed.size(), 2);
        EXPECT_EQ(dialog.proposed[0], QDir(documents).filePath(QString::fromLatin1(c.stem) + ".csv"));
        EXPECT_EQ(dialog.proposed[1], QDir(documents).filePath(QString::fromLatin1(c.stem) + ".png"));
        dialog.proposed.clear();
    }

    // Records that came without a trigger carry no set-points and no trigger's time.
    draw(pairsOf(80), info);
    draw(pairsOf(80), std::nullopt);
    save(form->Export->saveDataAction(), {});
    ASSERT_EQ(dialog.proposed.size(), 1);
    const QString untriggered = QFileInfo(dialog.proposed[0]).fileName();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^prechodovka-\\d{4}-\\d\\d-\\d\\d-\\d{4}\\.csv$"))
                    .match(untriggered)
                    .hasMatch())
        << untriggered.toStdString();
    EXPECT_FALSE(untriggered.contains(QStringLiteral("2026-12-15-0612"))) << untriggered.toStdString();
    EXPECT_TRUE(files().isEmpty()) << "a cancelled dialog wrote " << files().join(' ').toStdString();
}

TEST_F(ExportFileTest, NextSaveStartsInTheFolderOfTheLastSuccessfulOne)
{
    draw(pairsOf(100), info);
    const QString name = QStringLiteral("prechodovka-2026-12-15-0612-A100-B150");
    ASSERT_TRUE(QDir(dir.path()).mkpath("data") && QDir(dir.path()).mkpath("pictures"));

    save(form->Export->saveDataAction(), path("data/run.csv"));
    ASSERT_TRUE(QFile::exists(path("data/run.csv"))) << takeErrorBox().toStdString();
    save(form->Export->savePictureAction(), {});
    EXPECT_EQ(dialog.proposed.last(), path("data/" + name + ".png"));

    save(form->Export->savePictureAction(), path("pictures/run.png"));
    ASSERT_TRUE(QFile::exists(path("pictures/run.png")));
    save(form->Export->saveDataAction(), {});
    EXPECT_EQ(dialog.proposed.last(), path("pictures/" + name + ".csv"));

    // A save that failed is no save: the proposal stays where the last file went.
    save(form->Export->saveDataAction(), path("missing/run.csv"));
    ASSERT_NE(form->Errors->current(), nullptr);
    form->Errors->current()->accept();
    save(form->Export->saveDataAction(), {});
    EXPECT_EQ(dialog.proposed.last(), path("pictures/" + name + ".csv"));
}

TEST_F(ExportFileTest, PictureIsThePngOfTheChartAtItsSize)
{
    // Larger than at the start, so the picture follows the chart and not its design size.
    form->resize(form->size() + QSize(180, 120));
    QApplication::processEvents();
    ASSERT_NE(form->Plot->size(), QSize(721, 361));
    draw(pairsOf(100), info);

    // The extension chooses the format; a name without one that is known gets ".png".
    const std::pair<const char *, const char *> cases[] = {
        {"a.png", "a.png"}, {"B.PNG", "B.PNG"}, {"c", "c.png"}, {"d.jpg", "d.jpg.png"}};
    QStringList written;
    for (const auto &[answer, file] : cases) {
        SCOPED_TRACE(answer);
        save(form->Export->savePictureAction(), path(answer));
        EXPECT_EQ(form->Errors->current(), nullptr);
        QImageReader reader(path(file));
        EXPECT_EQ(reader.format(), "png");
        const QImage picture = reader.read();
        EXPECT_EQ(picture.size(), form->Plot->size());
        EXPECT_TRUE(showsBothCurves(picture));
        written << file;
    }
    // Nothing else: no temporary file left, no file under the bare answer.
    written.sort();
    QStringList present = files();
    present.sort();
    EXPECT_EQ(present.join(' ').toStdString(), written.join(' ').toStdString());
}

TEST_F(ExportFileTest, SaveIntoAMissingFolderIsOneErrorBoxAndNoFile)
{
    draw(pairsOf(90), info);
    int boxes = 0;
    QObject::connect(form->Errors, &ErrorBox::shown, [&boxes] { ++boxes; });
    for (QAction *action : {form->Export->saveDataAction(), form->Export->savePictureAction()}) {
        SCOPED_TRACE(action->text().toStdString());
        boxes = 0;
        const QString target = path(QStringLiteral("missing/measurement.png"));
        save(action, target);
        EXPECT_EQ(boxes, 1);
        ASSERT_NE(form->Errors->current(), nullptr);
        const QString prefix = QStringLiteral("Soubor nelze uložit: %1: ").arg(QDir::toNativeSeparators(target));
        const QString text = form->Errors->current()->text();
        EXPECT_TRUE(text.startsWith(prefix) && text.size() > prefix.size()) << text.toStdString();
        form->Errors->current()->accept();
        EXPECT_EQ(form->Errors->current(), nullptr);
    }
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
}

} // namespace
