#include "chart/Chart.h"
#include "display/StepResponse.h"
#include "WindowTest.h"

#include <QAccessible>
#include <QLabel>

namespace {

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

TEST_F(WindowTest, EveryControlIsNamedAndTheLabelsNameTheirControls)
{
    const std::pair<QWidget *, QString> named[] = {
        {form->MotorA, QStringLiteral("Motor A:")},    {form->MotorB, QStringLiteral("Motor B:")},
        {form->StartB, QStringLiteral("Start")},       {form->OtevriB, QStringLiteral("Otevřít port")},
        {form->StopB, QStringLiteral("Stop")},         {form->PrechodB, QStringLiteral("Přechodovka")},
        {form->ZavriB, QStringLiteral("Zavřít port")}, {form->Plynule, QStringLiteral("Nastav. plynule")},
    };
    for (const auto &[control, name] : named)
        EXPECT_EQ(accessible(control)->text(QAccessible::Name), name) << control->metaObject()->className();
    // Qt names a combo box by its text where screen readers follow label relations (Linux),
    // and by its label elsewhere (Windows).
    const QString portName = accessible(form->PortSelect)->text(QAccessible::Name);
    EXPECT_TRUE(portName == QStringLiteral("COM1") || portName == QStringLiteral("COM port:"))
        << portName.toStdString();

    const std::pair<QWidget *, QLabel *> labelled[] = {
        {form->MotorA, form->Label1}, {form->MotorB, form->Label2}, {form->PortSelect, form->Label3}};
    for (const auto &[control, label] : labelled) {
        const auto relations = accessible(control)->relations(QAccessible::Label);
        ASSERT_EQ(relations.size(), 1) << label->text().toStdString();
        EXPECT_EQ(relations.first().first->object(), label);
    }
}

TEST_F(WindowTest, ChartIsNamedAndDescribesTheCurvesItShows)
{
    QAccessibleInterface *chart = accessible(form->Plot);
    EXPECT_EQ(chart->role(), QAccessible::Chart);
    EXPECT_EQ(chart->text(QAccessible::Name), QStringLiteral("Přechodová charakteristika"));
    EXPECT_EQ(chart->text(QAccessible::Description), QStringLiteral("Žádná data."));

    // Pairs past the 80th are not drawn, so not described either.
    for (int i = 0; i < SampleStore::Capacity; ++i) {
        Store.SamplesA[i] = i < 80 ? 10 + i : 255;
        Store.SamplesB[i] = i < 80 ? 200 - i : 0;
    }
    Store.SampleCount = SampleStore::Capacity;
    ShowStepResponse();
    EXPECT_EQ(chart->text(QAccessible::Description),
              QStringLiteral("Motor A (červená): počet bodů 80, x od 0 do 79, y od 10 do 89. "
                             "Motor B (zelená): počet bodů 80, x od 0 do 79, y od 121 do 200."));
}

} // namespace
