#include "appcore/Language.h"
#include "appcore/MeasurementTexts.h"
#include "appcore/SamplePeriod.h"
#include "readout/MeasurementPanel.h"
#include "readout/ReferenceCurves.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// ctest runs this once with the fonts the build scripts install and once with a fontconfig
// file that hides Liberation Sans and Arial, as on a machine without them.
bool liberationHidden()
{
    return qEnvironmentVariable("FONTCONFIG_FILE").endsWith(QLatin1String("no-liberation.conf"));
}

Measurement widestMeasurement()
{
    SampleStore store;
    for (int k = 0; k < SampleStore::PairsShown; ++k) {
        const auto i = static_cast<std::size_t>(k);
        store.SamplesA[i] = k == 0 ? 255 : k < 78 ? (k % 2 ? 0 : 250) : 100;
        store.SamplesB[i] = k == 0 ? 0 : k < 78 ? (k % 2 ? 255 : 0) : 100;
    }
    store.SampleCount = SampleStore::PairsShown;
    return Measurement(store, std::nullopt, "COM1");
}

void showWidestReadout(TForm1 &form)
{
    form.showMeasurement(widestMeasurement());
    QApplication::processEvents();
}

// The widest differences from a reference: the widest read-out taken as the reference, then a
// step that is there at once drawn, so that every time differs by nearly the whole chart.
void showWidestDifferences(TForm1 &form)
{
    form.Reference->setReference(widestMeasurement());
    SampleStore store;
    for (int k = 0; k < SampleStore::PairsShown; ++k) {
        const auto i = static_cast<std::size_t>(k);
        store.SamplesA[i] = k == 0 ? 0 : 255;
        store.SamplesB[i] = k == 0 ? 255 : 0;
    }
    store.SampleCount = SampleStore::PairsShown;
    form.showMeasurement(Measurement(store, std::nullopt, "COM1"));
    QApplication::processEvents();
}

void expectReadoutFits(TForm1 &form)
{
    const QString family = QFontInfo(form.font()).family();
    ASSERT_TRUE(form.Readout->isVisible());
    for (Motor motor : BothMotors) {
        for (int column = 0; column < MeasurementTexts::ColumnCount; ++column) {
            for (QLabel *cell : {form.Readout->cell(motor, column), form.Readout->header(column),
                                 form.Readout->differenceCell(motor, column)}) {
                if (!cell->isVisible())
                    continue;
                EXPECT_GE(cell->font().pointSizeF(), form.font().pointSizeF());
                EXPECT_GE(cell->contentsRect().width(), cell->fontMetrics().horizontalAdvance(cell->text()))
                    << cell->text().toStdString() << " in " << family.toStdString() << " " << cell->font().pointSizeF();
                EXPECT_GE(cell->contentsRect().height(), cell->fontMetrics().height()) << cell->text().toStdString();
            }
        }
    }
}

// The read-out lays out its table only once it shows: in the same event that loads the chart,
// before any turn of the event loop, its first figures already fit their cells.
TEST_F(WindowTest, TheReadoutShownForTheFirstTimeFitsWithoutATurnOfTheEventLoop)
{
    ASSERT_FALSE(form->Readout->isVisible());
    form->showMeasurement(widestMeasurement());
    expectReadoutFits(*form);
}

TEST_F(WindowTest, TextsFitTheirControlsInTheFontThereIs)
{
    const QString family = QFontInfo(form->font()).family();
    if (liberationHidden()) {
        EXPECT_NE(family, QStringLiteral("Liberation Sans"));
        EXPECT_NE(family, QStringLiteral("Arial"));
    } else {
        EXPECT_EQ(family, QStringLiteral("Liberation Sans"));
        EXPECT_EQ(form->font().pointSizeF(), 8.0) << "the designed size where its font is there";
    }
    EXPECT_GE(form->font().pointSizeF(), 6.0) << family.toStdString();

    const QList<QWidget *> controls{form->Label1,   form->Label2,     form->Label3,      form->MotorA,
                                    form->MotorB,   form->StartB,     form->OtevriB,     form->StopB,
                                    form->PrechodB, form->PortSelect, form->ZavriB,      form->Plynule,
                                    form->Plot,     form->Readout,    form->MotorAValue, form->MotorBValue};
    // No control touches another, labels included.
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().adjusted(-1, -1, 1, 1).intersects(controls[j]->geometry()))
                << controls[i]->metaObject()->className() << " " << i << " touches " << j << " in "
                << family.toStdString() << " " << form->font().pointSizeF();
    }

    for (QLabel *label : {form->Label1, form->Label2, form->Label3})
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
    for (QPushButton *button : {form->StartB, form->OtevriB, form->StopB, form->PrechodB, form->ZavriB}) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), inside.width())
            << button->text().toStdString() << " in " << family.toStdString() << " " << form->font().pointSizeF();
    }
    EXPECT_GE(form->Plynule->width(), form->Plynule->sizeHint().width()) << family.toStdString();
    // The largest position whole in its box.
    for (QSpinBox *box : {static_cast<QSpinBox *>(form->MotorAValue), static_cast<QSpinBox *>(form->MotorBValue)})
        EXPECT_GE(box->width(), box->minimumSizeHint().width()) << family.toStdString();

    // The widest read-out of a step that is worth its figures: three-digit values, times near
    // the end of the chart, a three-digit overshoot. Every cell shows all of it, in the window's
    // own font or larger.
    showWidestReadout(*form);
    expectReadoutFits(*form);
    EXPECT_EQ(form->Readout->cell(Motor::A, MeasurementTexts::Overshoot)->text().toStdString(), "65 %");
    EXPECT_EQ(form->Readout->cell(Motor::B, MeasurementTexts::Overshoot)->text().toStdString(), "155 %");

    // With a reference, its differences too: signed, as wide as the figures or wider.
    showWidestDifferences(*form);
    ASSERT_TRUE(form->Readout->differenceCell(Motor::A, MeasurementTexts::Settling)->isVisible());
    EXPECT_TRUE(
        form->Readout->differenceCell(Motor::A, MeasurementTexts::Settling)->text().startsWith(QLatin1Char('-')))
        << form->Readout->differenceCell(Motor::A, MeasurementTexts::Settling)->text().toStdString();
    expectReadoutFits(*form);
}

// English texts have other lengths: they fit the same controls, in the designed font where it
// is there, and back in Czech the window is laid out exactly as it started.
TEST_F(WindowTest, EnglishTextsFitTooAndCzechComesBackLaidOutAsBefore)
{
    QApplication::processEvents();
    // The designed controls, the read-out beside them.
    const QList<QWidget *> controls = form->Label1->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const auto geometries = [&controls] {
        QList<QRect> rects;
        for (const QWidget *control : controls)
            rects << control->geometry();
        return rects;
    };
    showWidestReadout(*form);
    const QList<QRect> czech = geometries();
    const QFont czechFont = form->font();

    applyLanguage(Language::English);
    QApplication::processEvents();
    ASSERT_EQ(form->OtevriB->text(), QStringLiteral("Open port"));
    if (!liberationHidden()) {
        EXPECT_EQ(form->font().pointSizeF(), 8.0);
    }
    for (QPushButton *button : {form->StartB, form->OtevriB, form->StopB, form->PrechodB, form->ZavriB}) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), inside.width())
            << button->text().toStdString() << " " << form->font().pointSizeF();
    }
    for (QLabel *label : {form->Label1, form->Label2, form->Label3})
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
    EXPECT_GE(form->Plynule->width(), form->Plynule->sizeHint().width());
    EXPECT_LE(form->Plynule->geometry().right(), form->PrechodB->geometry().right()) << "touches nothing new";
    showWidestReadout(*form);
    EXPECT_EQ(form->Readout->header(MeasurementTexts::Overshoot)->text(), QStringLiteral("Overshoot"));
    expectReadoutFits(*form);
    // The differences' minus signs are painted too ("-77.0 smp.", never "77.0 smp." cut at its left).
    showWidestDifferences(*form);
    EXPECT_TRUE(
        form->Readout->differenceCell(Motor::A, MeasurementTexts::Settling)->text().startsWith(QLatin1Char('-')));
    expectReadoutFits(*form);
    form->Reference->clear();
    // Times in ms instead of samples: other widths, the headers the same.
    form->Period->setValue(100.0);
    showWidestReadout(*form);
    EXPECT_EQ(form->Readout->header(MeasurementTexts::Overshoot)->text(), QStringLiteral("Overshoot"));
    expectReadoutFits(*form);
    showWidestDifferences(*form);
    expectReadoutFits(*form);
    form->Reference->clear();
    form->Period->setValue(std::nullopt);

    applyLanguage(Language::Czech);
    QApplication::processEvents();
    EXPECT_EQ(form->font(), czechFont);
    EXPECT_EQ(geometries(), czech);
}

} // namespace
