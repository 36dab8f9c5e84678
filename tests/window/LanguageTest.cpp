// The window's language: chosen in the chart's context menu, applied to every open window at
// once, remembered in the settings; and Qt's own dialogs speaking it too. The same on both
// platforms, without a port.
#include "appcore/Language.h"
#include "appcore/MeasurementTexts.h"
#include "appcore/Settings.h"
#include "chart/Chart.h"
#include "display/StepResponse.h"
#include "ExportSupport.h"
#include "readout/MeasurementPanel.h"
#include "widgets/HandlerGuard.h"
#include "widgets/LanguageMenu.h"
#include "WindowTest.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <map>

namespace {

// Every text the window shows or says, by where it is: the window's title; each widget's
// accessible name and description (a control's name is its text), tooltip and "What's this";
// each action's text and tooltip, context menu included.
std::map<QString, QString> textsOf(TForm1 &window)
{
    std::map<QString, QString> texts;
    const auto add = [&texts](const QObject *where, const char *what, const QString &text) {
        if (!text.isEmpty())
            texts[QStringLiteral("%1 %2 %3").arg(where->metaObject()->className()).arg(quintptr(where)).arg(what)] =
                text;
    };
    add(&window, "title", window.windowTitle());
    QList<QWidget *> widgets = window.findChildren<QWidget *>();
    widgets.prepend(&window);
    for (QWidget *widget : widgets) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        add(widget, "name", accessible->text(QAccessible::Name));
        add(widget, "description", accessible->text(QAccessible::Description));
        add(widget, "tooltip", widget->toolTip());
        add(widget, "what's this", widget->whatsThis());
        for (QAction *action : widget->actions()) {
            add(action, "text", action->text());
            add(action, "tooltip", action->toolTip());
        }
    }
    return texts;
}

// Letters that English has not; the language menu names Czech in its own words on purpose.
QStringList czechTexts(const std::map<QString, QString> &texts)
{
    static const QRegularExpression czech(QStringLiteral("[áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ]"));
    QStringList found;
    for (const auto &[where, text] : texts) {
        if (text.contains(czech) && text != QStringLiteral("Jazyk / Language") && text != QStringLiteral("Čeština"))
            found << where + ": " + text;
    }
    return found;
}

Language settingsLanguage()
{
    return Settings().language();
}

class LanguageTest : public WindowTest {
protected:
    void SetUp() override
    {
        QFile::remove(Settings().fileName());
        WindowTest::SetUp();
    }

    void TearDown() override
    {
        // What the program applies at its start when nothing else was chosen.
        applyLanguage(Language::Czech);
        QApplication::processEvents();
        WindowTest::TearDown();
    }

    // The chart's context menu as the operator opens it with the right button.
    QList<QAction *> contextMenu()
    {
        QList<QAction *> offered;
        // The menu runs its own event loop; it is read and closed from inside it.
        QTimer::singleShot(0, [&offered] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                offered = menu->actions();
                menu->close();
            }
        });
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, Qt::NoModifier,
                          form->Plot->mapTo(form.get(), form->Plot->rect().center()));
        return offered;
    }

    // Chooses a language in "Jazyk / Language" of the chart's context menu.
    void choose(const QString &name)
    {
        const QList<QAction *> offered = contextMenu();
        ASSERT_FALSE(offered.isEmpty());
        QAction *languages = offered.last();
        ASSERT_NE(languages->menu(), nullptr);
        EXPECT_EQ(languages->text(), QStringLiteral("Jazyk / Language"));
        for (QAction *item : languages->menu()->actions()) {
            if (item->text() == name) {
                item->trigger();
                // Every window is told by an event posted to it.
                QApplication::processEvents();
                return;
            }
        }
        FAIL() << "no " << name.toStdString() << " in the language menu";
    }

    // A measurement drawn as the window draws one: chart, read-out and export.
    void drawMeasurement()
    {
        for (int i = 0; i < SampleStore::Capacity; ++i) {
            Store.SamplesA[i] = 10 + i % 80;
            Store.SamplesB[i] = 200 - i % 80;
        }
        Store.SampleCount = SampleStore::PairsShown;
        form->Readout->measurementStarted();
        form->showMeasurement(
            Measurement(Store, Measurement::Trigger{{100, 150}, std::chrono::system_clock::now()}, "COM1"));
        QApplication::processEvents();
    }
};

// The read-out's table is made when it is first shown: after a change of language it is made in
// the new one, tooltips and screen readers' descriptions included.
TEST_F(LanguageTest, AReadoutFirstShownAfterTheLanguageChangedIsMadeInIt)
{
    choose(QStringLiteral("English"));
    drawMeasurement();
    EXPECT_EQ(form->Readout->status()->text(), QStringLiteral("Done"));
    EXPECT_EQ(form->Readout->header(MeasurementTexts::Rise)->text(), QStringLiteral("Rise"));
    EXPECT_EQ(form->Readout->cell(Motor::B, MeasurementTexts::Rise)->accessibleDescription(),
              QStringLiteral("Rise, motor B"));
    EXPECT_TRUE(czechTexts(textsOf(*form)).isEmpty()) << czechTexts(textsOf(*form)).join('\n').toStdString();
}

TEST_F(LanguageTest, EnglishFromTheChartMenuReachesEveryOpenWindowAndCzechBringsBackEveryDesignedText)
{
    drawMeasurement();
    const std::map<QString, QString> czech = textsOf(*form);
    // Designed texts and texts of ours, of every kind, are among those compared.
    QStringList values;
    for (const auto &[where, text] : czech)
        values << text;
    for (const char *text : {"Měření přechodového děje", "Otevřít port", "Nastav. plynule",
                             "Přechodová charakteristika", "Uložit data…", "Jazyk / Language"})
        EXPECT_TRUE(values.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(values.contains(QStringLiteral("Motor A (červená): počet bodů 80, x od 0 do 79, y od 10 do 89. "
                                               "Motor B (zelená): počet bodů 80, x od 0 do 79, y od 121 do 200.")));
    EXPECT_EQ(settingsLanguage(), Language::Czech);

    TForm1 other;
    other.show();
    choose(QStringLiteral("English"));
    EXPECT_EQ(appliedLanguage(), Language::English);
    EXPECT_EQ(settingsLanguage(), Language::English) << "remembered for the next start";

    for (TForm1 *window : {form.get(), &other}) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Step response measurement"));
        const std::pair<QWidget *, const char *> controls[] = {
            {window->Label1, "Motor A:"},        {window->Label2, "Motor B:"},
            {window->Label3, "COM port:"},       {window->StartB, "Start"},
            {window->OtevriB, "Open port"},      {window->StopB, "Stop"},
            {window->PrechodB, "Step response"}, {window->ZavriB, "Close port"},
            {window->Plynule, "Apply live"},     {window->Plot, "Step response chart"},
        };
        for (const auto &[control, text] : controls)
            EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), QString::fromUtf8(text));
        EXPECT_EQ(window->Export->saveDataAction()->text(), QStringLiteral("Save data…"));
        EXPECT_EQ(window->Export->savePictureAction()->text(), QStringLiteral("Save picture…"));
        EXPECT_EQ(window->Export->copyAction()->text(), QStringLiteral("Copy"));
        EXPECT_TRUE(window->Languages->languageAction(Language::English)->isChecked());
        EXPECT_FALSE(window->Languages->languageAction(Language::Czech)->isChecked());
        EXPECT_TRUE(czechTexts(textsOf(*window)).isEmpty()) << czechTexts(textsOf(*window)).join('\n').toStdString();
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Plot)->text(QAccessible::Description),
              QStringLiteral("Motor A (red): 80 points, x 0 to 79, y 10 to 89. "
                             "Motor B (lime): 80 points, x 0 to 79, y 121 to 200."));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(other.Plot)->text(QAccessible::Description),
              QStringLiteral("No data."));
    // The read-out, with numbers as English writes them.
    EXPECT_EQ(form->Readout->status()->text(), QStringLiteral("Done"));
    EXPECT_EQ(form->Readout->header(MeasurementTexts::Rise)->text(), QStringLiteral("Rise"));
    const QString rise = form->Readout->cell(Motor::A, MeasurementTexts::Rise)->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d smp\\.$")).match(rise).hasMatch()) << rise.toStdString();

    choose(QStringLiteral("Čeština"));
    EXPECT_EQ(appliedLanguage(), Language::Czech);
    EXPECT_EQ(settingsLanguage(), Language::Czech);
    EXPECT_EQ(textsOf(*form), czech);
    EXPECT_EQ(form->Readout->cell(Motor::A, MeasurementTexts::Rise)->text(),
              rise.section(QLatin1Char(' '), 0, 0).replace(QLatin1Char('.'), QLatin1Char(',')) + " vz.");
    EXPECT_TRUE(other.Languages->languageAction(Language::Czech)->isChecked());
    EXPECT_EQ(other.OtevriB->text(), QStringLiteral("Otevřít port"));
}

TEST_F(LanguageTest, TextsMadeWhenACommandIsGivenSpeakTheLanguageApplied)
{
    drawMeasurement();
    QStringList captions;
    QStringList filters;
    form->Export->setFileNameAsker([&](const QString &caption, const QString &, const QStringList &offered) {
        captions << caption;
        filters << offered.join(QStringLiteral(";;"));
        // A folder that is not there: the save fails with its box.
        return FileChoice{QDir::temp().filePath(QStringLiteral("prechodovka-no-such-folder/x")), offered.value(0)};
    });
    struct Case {
        Language language;
        const char *dataCaption;
        const char *dataFilter;
        const char *pictureCaption;
        const char *pngFilter;
        const char *failure;
        const char *unknownError;
    };
    const Case cases[] = {
        {Language::English, "Save data", "CSV data (*.csv)", "Save picture", "PNG picture (*.png)",
         "Cannot save the file: ", "Unknown error"},
        {Language::Czech, "Uložit data", "Data CSV (*.csv)", "Uložit obrázek", "Obrázek PNG (*.png)",
         "Soubor nelze uložit: ", "Neznámá chyba"},
    };
    for (const Case &c : cases) {
        applyLanguage(c.language);
        captions.clear();
        filters.clear();
        form->Export->saveDataAction()->trigger();
        EXPECT_TRUE(takeErrorBox().startsWith(QString::fromUtf8(c.failure)));
        form->Export->savePictureAction()->trigger();
        takeErrorBox();
        ASSERT_EQ(captions.size(), 2);
        EXPECT_EQ(captions[0], QString::fromUtf8(c.dataCaption));
        EXPECT_EQ(filters[0], QString::fromUtf8(c.dataFilter));
        EXPECT_EQ(captions[1], QString::fromUtf8(c.pictureCaption));
        EXPECT_TRUE(filters[1].startsWith(QString::fromUtf8(c.pngFilter))) << filters[1].toStdString();
        // A handler that throws what carries no message of its own.
        runGuarded(*form->Errors, [] { throw 42; });
        EXPECT_EQ(takeErrorBox(), QString::fromUtf8(c.unknownError));
    }
}

TEST_F(LanguageTest, PictureCaptionSpeaksTheLanguageAppliedWhenItIsMade)
{
    if (!MeasurementExport::svgAvailable())
        GTEST_SKIP() << "the caption is read as the text of an SVG file, which this build does not write";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileDialogStandIn dialog;
    form->Export->setFileNameAsker(dialog.asker());
    dialog.chosenFilter = QStringLiteral("*.svg");
    const auto before = std::chrono::system_clock::now();
    drawMeasurement();
    const auto after = std::chrono::system_clock::now();
    const auto local = [](std::chrono::system_clock::time_point time) {
        return QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
    };

    struct Case {
        Language language;
        const char *setpoints;
        const char *timeFormat;
    };
    const Case cases[] = {
        {Language::English, ">Set-points: A 100, B 150<", "'>Triggered 'yyyy-MM-dd HH:mm:ss'<'"},
        {Language::Czech, ">Žádané hodnoty: A 100, B 150<", "'>Spuštěno 'd. M. yyyy H:mm:ss'<'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(languageCode(c.language).toStdString());
        applyLanguage(c.language);
        dialog.answer = dir.filePath(QStringLiteral("caption-") + languageCode(c.language));
        form->Export->savePictureAction()->trigger();
        QFile file(dialog.answer + QStringLiteral(".svg"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString svg = QString::fromUtf8(file.readAll());
        for (const QString &caption :
             {QStringLiteral(">Motor A<"), QStringLiteral(">Motor B<"), QString::fromUtf8(c.setpoints)})
            EXPECT_TRUE(svg.contains(caption)) << caption.toStdString();
        const QString format = QString::fromUtf8(c.timeFormat);
        EXPECT_TRUE(svg.contains(local(before).toString(format)) || svg.contains(local(after).toString(format)))
            << local(before).toString(format).toStdString();
    }
}

TEST_F(LanguageTest, QtsOwnDialogsAndBoxesSpeakTheLanguageApplied)
{
    struct Case {
        Language language;
        const char *yes;
        const char *fileName;
    };
    const Case cases[] = {
        {Language::Czech, "&Ano", "Název &souboru:"},
        {Language::English, "&Yes", "File &name:"},
        {Language::Czech, "&Ano", "Název &souboru:"},
    };
    for (const Case &c : cases) {
        applyLanguage(c.language);
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString::fromUtf8(c.yes));
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("fileNameLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.fileName));
    }
}

} // namespace
