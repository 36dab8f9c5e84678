// Saving from the window without a port: the measurement is handed to the export as the
// window does when it draws one. The same on both platforms.
#include "chart/Chart.h"
#include "ExportSupport.h"
#include "WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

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

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What a written file holds, by its first bytes: "csv", "png", "svg" or "" for anything else.
std::string formatOf(const QByteArray &bytes)
{
    // A table may have its measurement's lines "# key=value" above its header.
    QByteArray table = bytes;
    while (table.startsWith("# ") && table.contains('\n'))
        table = table.mid(table.indexOf('\n') + 1);
    if (table.startsWith("sample,motor_a,motor_b\n"))
        return "csv";
    if (bytes.startsWith("\x89PNG\r\n"))
        return "png";
    if (bytes.startsWith("<?xml") && bytes.contains("<svg"))
        return "svg";
    return "";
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
        drawMeasurement(*form, pairs, trigger);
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
    for (const Case &c : cases) {
        draw(pairsOf(80), c.info);
        save(form->Export->saveDataAction(), {});
        save(form->Export->savePictureAction(), {});
        ASSERT_EQ(dialog.proposed.size(), 2);
        // The folder, before anything was saved, is SaveFolderTest's.
        EXPECT_EQ(QFileInfo(dialog.proposed[0]).fileName(), QString::fromLatin1(c.stem) + ".csv");
        EXPECT_EQ(QFileInfo(dialog.proposed[1]).fileName(), QString::fromLatin1(c.stem) + ".png");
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

TEST_F(ExportFileTest, PictureIsThePngOfTheChartAtItsSizeWithACaptionUnderIt)
{
    // Larger than at the start, so the picture follows the chart and not its design size.
    form->resize(form->size() + QSize(180, 120));
    QApplication::processEvents();
    ASSERT_NE(form->Plot->size(), QSize(721, 361));
    draw(pairsOf(100), info);

    save(form->Export->savePictureAction(), path("a.png"));
    EXPECT_EQ(form->Errors->current(), nullptr);
    QImageReader reader(path("a.png"));
    EXPECT_EQ(reader.format(), "png");
    EXPECT_TRUE(isChartWithCaption(reader.read(), *form->Plot));
    // Nothing else: no temporary file left.
    EXPECT_EQ(files(), QStringList{"a.png"});
}

TEST_F(ExportFileTest, PictureOfAChartLargerThanAnyScreenIsBounded)
{
    draw(pairsOf(100), info);
    const auto copied = [] { return qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData()); };
    form->Export->copyAction()->trigger();
    const int captionHeight = copied().height() - form->Plot->height();

    // The chart as large as a window can be made; the picture is laid out anew at the bound, not
    // cut out of a larger one.
    form->Plot->resize(30000, 30000);
    const int bound = 4096;
    form->Export->copyAction()->trigger();
    save(form->Export->savePictureAction(), path("large.png"));
    const std::pair<const char *, QImage> pictures[] = {{"copied", copied()}, {"saved", QImage(path("large.png"))}};
    for (const auto &[name, picture] : pictures) {
        SCOPED_TRACE(name);
        EXPECT_EQ(picture.width(), bound);
        EXPECT_EQ(picture.height(), bound);
        EXPECT_TRUE(chartAndCaption(picture, bound - captionHeight));
    }
}

TEST_F(ExportFileTest, NameWithoutAnOfferedSuffixGetsTheChosenFiltersFormatAndSuffix)
{
    draw(pairsOf(100), info);
    QAction *data = form->Export->saveDataAction();
    QAction *picture = form->Export->savePictureAction();
    struct Case {
        QAction *action;
        const char *answer;
        const char *chosenFilter; // empty: the one selected at first
        const char *file;
        const char *format;
    };
    std::vector<Case> cases = {
        {data, "tabulka", "", "tabulka.csv", "csv"}, {data, "data.txt", "", "data.txt.csv", "csv"},
        {data, "VELKE.CSV", "", "VELKE.CSV", "csv"}, {picture, "graf", "", "graf.png", "png"},
        {picture, "d.jpg", "", "d.jpg.png", "png"},  {picture, "B.PNG", "", "B.PNG", "png"},
    };
    if (MeasurementExport::svgAvailable()) {
        cases.insert(cases.end(), {
                                      {picture, "vektor", "*.svg", "vektor.svg", "svg"},
                                      {picture, "graf2", "*.png", "graf2.png", "png"},
                                      // A name in one of the offered formats is of that format.
                                      {picture, "kresba.svg", "*.png", "kresba.svg", "svg"},
                                      {picture, "obr.PNG", "*.svg", "obr.PNG", "png"},
                                  });
    }
    QStringList written;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " with " + (*c.chosenFilter ? c.chosenFilter : "the first filter"));
        dialog.chosenFilter = QString::fromLatin1(c.chosenFilter);
        save(c.action, path(c.answer));
        EXPECT_EQ(form->Errors->current(), nullptr);
        EXPECT_EQ(formatOf(contents(path(c.file))), c.format);
        written << c.file;
    }
    // Nothing under the bare answers, no temporary file left.
    written.sort();
    QStringList present = files();
    present.sort();
    EXPECT_EQ(present.join(' ').toStdString(), written.join(' ').toStdString());
}

TEST_F(ExportFileTest, SuffixAddedAfterTheDialogAsksBeforeReplacingAFile)
{
    // As a dialog that hands back the name as typed: the suffix is added here, after it.
    draw(pairsOf(100), info);
    const std::pair<QAction *, const char *> cases[] = {{form->Export->saveDataAction(), "csv"},
                                                        {form->Export->savePictureAction(), "png"}};
    for (const auto &[action, format] : cases) {
        SCOPED_TRACE(format);
        const QString target = path(QStringLiteral("graf.") + format);
        ASSERT_TRUE(write(target, "older\n"));
        {
            MessageBoxAnswerer no(QMessageBox::No);
            save(action, path("graf"));
            ASSERT_EQ(no.texts.size(), 1);
            EXPECT_TRUE(no.texts[0].contains(QDir::toNativeSeparators(target))) << no.texts[0].toStdString();
            EXPECT_EQ(contents(target), "older\n");
        }
        {
            MessageBoxAnswerer yes(QMessageBox::Yes);
            save(action, path("graf"));
            EXPECT_EQ(yes.texts.size(), 1);
            EXPECT_EQ(formatOf(contents(target)), format);
        }
        EXPECT_EQ(form->Errors->current(), nullptr);
    }
    EXPECT_EQ(files().join(' ').toStdString(), "graf.csv graf.png");
}

TEST_F(ExportFileTest, FileDialogAddsTheChosenFiltersSuffixBeforeItAsksToReplace)
{
    draw(pairsOf(100), info);
    form->Export->setFileNameAsker({});
    const QString target = path("graf.png");
    ASSERT_TRUE(write(target, "older\n"));

    // The dialog runs its own event loop; the operator's part is played from inside it. Returns
    // false when no file dialog came up.
    const auto operate = [&](const std::function<void(QFileDialog *, QLineEdit *)> &steps) {
        bool seen = false;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || seen)
                return;
            seen = true;
            dialog->setDirectory(dir.path());
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            steps(dialog, name);
            if (dialog->isVisible())
                dialog->reject();
        });
        timer.start();
        form->Export->savePictureAction()->trigger();
        return seen;
    };
    const auto typeAndAccept = [](QLineEdit *name, const QString &text) {
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, text);
        QTest::keyClick(name, Qt::Key_Return);
    };

    for (const QMessageBox::StandardButton button : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(button == QMessageBox::Yes ? "replace" : "keep");
        MessageBoxAnswerer answerer(button);
        ASSERT_TRUE(operate([&](QFileDialog *, QLineEdit *name) { typeAndAccept(name, "graf"); }));
        ASSERT_EQ(answerer.texts.size(), 1) << "the dialog asked before replacing graf.png";
        EXPECT_TRUE(answerer.texts[0].contains("graf.png")) << answerer.texts[0].toStdString();
        EXPECT_EQ(formatOf(contents(target)), button == QMessageBox::Yes ? "png" : "");
    }

    if (MeasurementExport::svgAvailable()) {
        // Choosing SVG changes the proposed name's suffix, and a name typed without one gets it.
        QString proposed;
        ASSERT_TRUE(operate([&](QFileDialog *dialog, QLineEdit *name) {
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            types->setFocus();
            QTest::keyClick(types, Qt::Key_Down);
            proposed = name->text();
            typeAndAccept(name, "vektor");
        }));
        EXPECT_TRUE(proposed.startsWith("prechodovka-") && proposed.endsWith(".svg")) << proposed.toStdString();
        EXPECT_EQ(formatOf(contents(path("vektor.svg"))), "svg");
    }
    EXPECT_EQ(form->Errors->current(), nullptr);
}

TEST_F(ExportFileTest, SaveIntoAMissingFolderIsOneErrorBoxAndNoFile)
{
    draw(pairsOf(90), info);
    int boxes = 0;
    QObject::connect(form->Errors, &ErrorBox::shown, [&boxes] { ++boxes; });
    for (QAction *action : {form->Export->saveDataAction(), form->Export->savePictureAction()}) {
        SCOPED_TRACE(action->text().toStdString());
        boxes = 0;
        const QString target =
            path(QStringLiteral("missing/measurement.") + (action == form->Export->saveDataAction() ? "csv" : "png"));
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
