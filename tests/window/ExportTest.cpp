// Export of measurements the window received over a pseudo-terminal, through its keys and menus.
#include "ExportSupport.h"
#include "identification/PlantIdentification.h"
#include "journal/MeasurementHistory.h"
#include "journal/MeasurementOpening.h"
#include "motor-sim/RecordFramer.h"
#include "readout/ReferenceCurves.h"
#include "tuning/ControllerTuning.h"
#include "WindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Pairs over the whole byte range, marks and ends included; `seed` makes measurements differ.
SamplePairs pairsFrom(int count, int seed)
{
    SamplePairs pairs;
    for (int i = 0; i < count; ++i)
        pairs.emplace_back((i * 7 + seed) % 256, (255 - 3 * i + 256 * 2 + seed * 5) % 256);
    return pairs;
}

SamplePairs slice(const SamplePairs &pairs, std::size_t from, std::size_t to)
{
    return {pairs.begin() + static_cast<std::ptrdiff_t>(from), pairs.begin() + static_cast<std::ptrdiff_t>(to)};
}

std::string records(const SamplePairs &pairs)
{
    std::string bytes;
    for (const auto &[a, b] : pairs)
        bytes += motorsim::recordBytes(a, b);
    return bytes;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The date-time part of the proposed names for a measurement between `before` and `after`.
QStringList minutesBetween(const QDateTime &before, const QDateTime &after)
{
    const QString format = QStringLiteral("yyyy-MM-dd-HHmm");
    return {before.toString(format), after.toString(format)};
}

// Writes beyond `bytes` fail with EFBIG, as on a full disk, for as long as it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // The default action of SIGXFSZ would end the test run instead of failing the write.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = SIG_DFL;
};

class ExportTest : public OpenWindowTest {
protected:
    void SetUp() override
    {
        OpenWindowTest::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(dir.isValid());
        form->Export->setFileNameAsker(dialog.asker());
    }

    void setSliders(int a, int b)
    {
        form->MotorA->setValue(a);
        form->MotorB->setValue(b);
        pty.receiveUntilQuiet(50ms);
    }

    // "Přechodovka" with the sliders at a and b; the trigger's bytes are read off the line.
    void trigger(int a, int b)
    {
        setSliders(a, b);
        form->PrechodB->click();
        pty.receiveUntilQuiet(100ms);
    }

    // The controller's records for `pairs`, decoded until the store counts `countAfter`.
    void answer(const SamplePairs &pairs, int countAfter)
    {
        pty.send(records(pairs));
        ASSERT_TRUE(waitFor([&] { return Store.SampleCount == countAfter; })) << Store.SampleCount << " pairs";
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Ctrl+S with the dialog answering `name` in the test's folder; the file written.
    QByteArray saveData(const QString &name)
    {
        dialog.answer = dir.filePath(name);
        press(Qt::Key_S, Qt::ControlModifier);
        return contents(dialog.answer);
    }

    QString proposedName() const { return QFileInfo(dialog.proposed.last()).fileName(); }

    QList<QAction *> actions() const
    {
        return {form->Export->saveDataAction(), form->Export->savePictureAction(), form->Export->copyAction()};
    }

    QTemporaryDir dir;
    FileDialogStandIn dialog;
};

TEST_F(ExportTest, ActionsWaitForTheChartToBeDrawn)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    for (QAction *action : actions())
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    press(Qt::Key_S, Qt::ControlModifier);
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(dialog.proposed.isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    trigger(10, 20);
    const SamplePairs pairs = pairsFrom(80, 1);
    answer(slice(pairs, 0, 79), 79);
    for (QAction *action : actions())
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString() << " with 79 pairs";
    answer(slice(pairs, 79, 80), 80);
    for (QAction *action : actions())
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString() << " once drawn";
}

TEST_F(ExportTest, DataFileIsTheDrawnMeasurementWithItsLatePairsUntilTheNextIsDrawn)
{
    const SamplePairs first = pairsFrom(100, 3);
    const QDateTime before = QDateTime::currentDateTime();
    trigger(100, 150);
    const QDateTime after = QDateTime::currentDateTime();
    // Moved after the trigger: the name keeps the set-points that were sent.
    setSliders(1, 2);
    answer(slice(first, 0, 80), 80);
    answer(slice(first, 80, 100), 100);
    EXPECT_TRUE(tableHolds(saveData("first.csv"), ',', first));
    EXPECT_TRUE(minutesBetween(before, after).contains(proposedName().mid(12, 15))) << proposedName().toStdString();
    EXPECT_TRUE(proposedName().startsWith("prechodovka-") && proposedName().endsWith("-A100-B150.csv"))
        << proposedName().toStdString();

    // A new measurement overwrites the store from its first pair; until it is drawn the
    // export still holds the first one.
    trigger(7, 8);
    const SamplePairs second = pairsFrom(80, 200);
    answer(slice(second, 0, 40), 40);
    EXPECT_TRUE(tableHolds(saveData("during.csv"), ',', first));
    EXPECT_TRUE(proposedName().endsWith("-A100-B150.csv")) << proposedName().toStdString();

    answer(slice(second, 40, 80), 80);
    EXPECT_TRUE(tableHolds(saveData("second.csv"), ',', second));
    EXPECT_TRUE(proposedName().endsWith("-A7-B8.csv")) << proposedName().toStdString();
    EXPECT_EQ(takeErrorBox(), QString());
}

TEST_F(ExportTest, SaveTakesNameAndContentsWhenItIsAskedForNotWhenTheDialogCloses)
{
    struct Case {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        const char *extension;
    };
    const Case cases[] = {{"data", Qt::ControlModifier, "csv"},
                          {"picture", Qt::ControlModifier | Qt::ShiftModifier, "png"}};
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        const int a = 250 + round;
        const SamplePairs asked = pairsFrom(100, round);
        trigger(a, 20);
        answer(asked, 100);
        // What the command gives while nothing else arrives.
        dialog.answer = dir.filePath(QStringLiteral("asked-%1.%2").arg(round).arg(c.extension));
        press(Qt::Key_S, c.modifiers);
        const QByteArray expected = contents(dialog.answer);
        ASSERT_FALSE(expected.isEmpty());

        // A slow measurement ends while the dialog is open: the window draws it.
        trigger(0, 20);
        const SamplePairs later = pairsFrom(80, 100 + round);
        dialog.whileOpen = [&] { answer(later, 80); };
        dialog.answer = dir.filePath(QStringLiteral("during-%1.%2").arg(round).arg(c.extension));
        press(Qt::Key_S, c.modifiers);
        dialog.whileOpen = nullptr;
        ASSERT_EQ(Store.SampleCount, 80) << "the later measurement was not drawn meanwhile";
        EXPECT_TRUE(proposedName().endsWith(QStringLiteral("-A%1-B20.%2").arg(a).arg(c.extension)))
            << proposedName().toStdString();
        if (QByteArray(c.extension) == "csv") {
            EXPECT_TRUE(tableHolds(contents(dialog.answer), ',', asked));
        } else {
            const QImage picture = QImage::fromData(contents(dialog.answer));
            ASSERT_FALSE(picture.isNull());
            EXPECT_TRUE(picture == QImage::fromData(expected)) << "the picture shows the later measurement";
        }
    }
    EXPECT_EQ(takeErrorBox(), QString());
}

// The sliders say nothing about records no trigger asked for: no set-points in the name, and
// the time is the save's own.
TEST_F(ExportTest, ChartLoadedWithoutATriggerIsNamedAfterTheMomentOfTheSave)
{
    setSliders(30, 40);
    answer(pairsFrom(80, 9), 80);
    ASSERT_TRUE(form->Export->saveDataAction()->isEnabled());
    dialog.answer.clear();
    const QDateTime before = QDateTime::currentDateTime();
    press(Qt::Key_S, Qt::ControlModifier);
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_FALSE(dialog.proposed.isEmpty());
    EXPECT_TRUE(minutesBetween(before, after).contains(proposedName().mid(12, 15))) << proposedName().toStdString();
    EXPECT_EQ(proposedName().size(), QStringLiteral("prechodovka-2026-12-15-0612.csv").size())
        << proposedName().toStdString();

    // The picture's caption says so, and names no set-points or time of a trigger.
    dialog.answer = dir.filePath("records.svg");
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    const QString svg = QString::fromUtf8(contents(dialog.answer));
    EXPECT_TRUE(svg.contains(QStringLiteral(">Záznamy bez spuštění<")));
    EXPECT_FALSE(svg.contains(QStringLiteral("Žádané hodnoty")) || svg.contains(QStringLiteral("Spuštěno")));
    EXPECT_TRUE(svg.contains(QStringLiteral(">Motor A<")) && svg.contains(QStringLiteral(">Motor B<")));
}

TEST_F(ExportTest, PictureAsSvgByItsExtensionWithItsCaptionAsText)
{
    const QDateTime before = QDateTime::currentDateTime();
    trigger(50, 60);
    const QDateTime after = QDateTime::currentDateTime();
    answer(pairsFrom(80, 5), 80);
    dialog.answer = dir.filePath("chart.svg");
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_FALSE(dialog.filters.isEmpty());
    EXPECT_EQ(dialog.filters.last().join(";;").toStdString(), "Obrázek PNG (*.png);;Obrázek SVG (*.svg)");

    const QByteArray svg = contents(dialog.answer);
    EXPECT_TRUE(svg.startsWith("<?xml")) << svg.left(40).toStdString();
    // The chart's width, and the caption below it.
    const QRegularExpressionMatch viewBox =
        QRegularExpression(QStringLiteral("viewBox=\"0 0 (\\d+) (\\d+)\"")).match(QString::fromUtf8(svg));
    ASSERT_TRUE(viewBox.hasMatch());
    EXPECT_EQ(viewBox.captured(1).toInt(), form->Plot->width());
    EXPECT_GT(viewBox.captured(2).toInt(), form->Plot->height());
    // Both curves are drawn into it, in their colours.
    EXPECT_TRUE(svg.contains("stroke=\"#ff0000\"") && svg.contains("stroke=\"#00ff00\""));
    const QString text = QString::fromUtf8(svg);
    for (const QString &caption :
         {QStringLiteral(">Motor A<"), QStringLiteral(">Motor B<"), QStringLiteral(">Žádané hodnoty: A 50, B 60<")})
        EXPECT_TRUE(text.contains(caption)) << caption.toStdString();
    const QString format = QStringLiteral("'>Spuštěno 'd. M. yyyy H:mm:ss'<'");
    EXPECT_TRUE(text.contains(before.toString(format)) || text.contains(after.toString(format)))
        << before.toString(format).toStdString();
    EXPECT_EQ(takeErrorBox(), QString());
}

TEST_F(ExportTest, FailedWriteIsOneErrorBoxWithTheSystemsTextAndLeavesTheFolderAsItWas)
{
    trigger(50, 60);
    answer(pairsFrom(100, 11), 100);
    int boxes = 0;
    QObject::connect(form->Errors, &ErrorBox::shown, [&boxes] { ++boxes; });

    // Not even root creates files in sysfs (the tests run as root, which ignores permissions);
    // what the system says about it, asked directly: "Permission denied".
    errno = 0;
    const int probe = ::open("/sys/prechodovka-probe", O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_EQ(probe, -1);
    const QString readOnlyText = QString::fromLocal8Bit(std::strerror(errno));

    struct Case {
        const char *name;
        QString folder;
        rlim_t sizeLimit; // 0: none
        QString systemText;
    };
    const Case cases[] = {
        {"ReadOnlyFolder", QStringLiteral("/sys"), 0, readOnlyText},
        // A file size limit stands in for a full disk: the first write is cut short, the next fails.
        {"NoRoomLeft", dir.path(), 64, QString::fromLocal8Bit(std::strerror(EFBIG))},
    };
    for (const Case &c : cases) {
        for (QAction *action : {form->Export->saveDataAction(), form->Export->savePictureAction()}) {
            SCOPED_TRACE(std::string(c.name) + ", " + action->text().toStdString());
            const QString target = c.folder + "/kept" + (action == form->Export->saveDataAction() ? ".csv" : ".png");
            // An older file under the target's name must survive a write that runs out of room.
            if (c.sizeLimit) {
                QFile older(target);
                ASSERT_TRUE(older.open(QIODevice::WriteOnly) && older.write("older\n") == 6);
            }
            boxes = 0;
            dialog.answer = target;
            {
                std::unique_ptr<FileSizeLimit> limit;
                if (c.sizeLimit)
                    limit = std::make_unique<FileSizeLimit>(c.sizeLimit);
                action->trigger();
            }
            EXPECT_EQ(boxes, 1);
            EXPECT_EQ(takeErrorBox().toStdString(),
                      QStringLiteral("Soubor nelze uložit: %1: %2").arg(target, c.systemText).toStdString());
            EXPECT_EQ(form->Errors->current(), nullptr);

            if (c.sizeLimit) {
                EXPECT_EQ(contents(target), "older\n");
                EXPECT_EQ(QDir(c.folder).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(),
                          QFileInfo(target).fileName().toStdString());
                QFile::remove(target);
            } else {
                // Only names of ours could have been left behind.
                EXPECT_EQ(QDir(c.folder).entryList({"kept*"}, QDir::AllEntries | QDir::Hidden).join(' ').toStdString(),
                          "");
            }
        }
    }
}

TEST_F(ExportTest, ShortcutsWorkFromEveryControl)
{
    trigger(50, 60);
    answer(pairsFrom(80, 13), 80);
    std::map<QAction *, int> triggered;
    for (QAction *action : actions()) {
        triggered[action] = 0;
        QObject::connect(action, &QAction::triggered, [&triggered, action] { ++triggered[action]; });
    }
    dialog.answer.clear();

    const std::pair<QWidget *, const char *> controls[] = {
        {form->MotorA, "MotorA"}, {form->MotorB, "MotorB"},     {form->StartB, "StartB"},
        {form->StopB, "StopB"},   {form->PrechodB, "PrechodB"}, {form->PortSelect, "PortSelect"},
        {form->ZavriB, "ZavriB"}, {form->Plynule, "Plynule"}};
    const std::pair<QAction *, Qt::KeyboardModifiers> keys[] = {
        {form->Export->saveDataAction(), Qt::ControlModifier},
        {form->Export->savePictureAction(), Qt::ControlModifier | Qt::ShiftModifier},
        {form->Export->copyAction(), Qt::ControlModifier | Qt::ShiftModifier}};
    for (const auto &[control, name] : controls) {
        control->setFocus();
        ASSERT_TRUE(control == QApplication::focusWidget() || control->isAncestorOf(QApplication::focusWidget()))
            << name;
        for (const auto &[action, modifiers] : keys) {
            const auto before = triggered;
            const Qt::Key key = action == form->Export->copyAction() ? Qt::Key_C : Qt::Key_S;
            press(key, modifiers);
            for (QAction *other : actions()) {
                EXPECT_EQ(triggered[other], before.at(other) + (other == action ? 1 : 0))
                    << name << ": " << action->shortcut().toString().toStdString() << " ran "
                    << other->text().toStdString() << " " << triggered[other] << " times";
            }
        }
    }
    EXPECT_EQ(dialog.proposed.size(), 2 * static_cast<qsizetype>(std::size(controls)));
}

TEST_F(ExportTest, CopyPutsTableAndPictureTogetherWhileCtrlCStaysThePortBoxs)
{
    trigger(70, 80);
    const SamplePairs pairs = pairsFrom(95, 17);
    answer(slice(pairs, 0, 80), 80);
    answer(slice(pairs, 80, 95), 95);
    int copies = 0;
    QObject::connect(form->Export->copyAction(), &QAction::triggered, [&copies] { ++copies; });

    form->PortSelect->setFocus();
    form->PortSelect->lineEdit()->selectAll();
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), pty.path());
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage());

    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(copies, 1);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(tableHolds(data->text().toUtf8(), '\t', pairs));
    ASSERT_TRUE(data->hasImage());
    EXPECT_TRUE(isChartWithCaption(qvariant_cast<QImage>(data->imageData()), *form->Plot));
}

TEST_F(ExportTest, RightClickOnTheChartOffersTheActionsAndTheWheelStillScrollsTheWindow)
{
    trigger(90, 100);
    answer(pairsFrom(80, 19), 80);
    QWindow *window = form->windowHandle();
    const QPoint onChart = form->Plot->mapTo(form.get(), form->Plot->rect().center());

    // The menu runs its own event loop; it is read and closed from inside it.
    QList<QAction *> offered;
    QTimer::singleShot(0, [&offered] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            offered = menu->actions();
            menu->close();
        }
    });
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, onChart);
    // The export commands first, then the model, the identification and the tuning, then
    // opening, the history and the reference, then the operating range; after a separator, the
    // language submenu. Only "Zrušit referenci" waits for a reference.
    const QList<QAction *> files{form->Opening->openAction(), form->History->historyAction(),
                                 form->Opening->openReferenceAction(), form->Reference->setAction(),
                                 form->Reference->clearAction()};
    ASSERT_EQ(offered.size(), 14);
    EXPECT_EQ(offered.mid(0, 3), actions());
    EXPECT_EQ(offered.mid(3, 3), (QList<QAction *>{form->Identify->modelAction(), form->Identify->windowAction(),
                                                   form->Tuning->windowAction()}));
    EXPECT_EQ(offered.mid(6, 5), files);
    EXPECT_EQ(offered[11], form->RangeAction);
    EXPECT_TRUE(offered[12]->isSeparator());
    EXPECT_NE(offered[13]->menu(), nullptr);
    for (QAction *action : offered)
        EXPECT_EQ(action->isEnabled(), action != form->Reference->clearAction()) << action->text().toStdString();

    // A window smaller than its controls scrolls; the wheel over the chart moves it.
    form->resize(600, 400);
    QApplication::processEvents();
    QScrollBar *bar = form->findChild<QScrollArea *>()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const int top = bar->value();
    const QPoint stillOnChart = form->Plot->mapTo(form.get(), QPoint(40, 40));
    QWheelEvent wheel(stillOnChart, window->mapToGlobal(stillOnChart), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only a wheel event from the platform goes on to the parents of a widget that ignores it.
    // (sendEvent would make it a program's own again).
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(window, &wheel);
    EXPECT_GT(bar->value(), top);
}

} // namespace
