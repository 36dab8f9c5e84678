// The tuning's ids as the command line takes and writes them, and its notes' texts in Czech. The
// ids are copied from the lists of docs/prechodovka-cli.schema.json ("rule" and "notes"), which
// scripts read the JSON by.
#include "appcore/TuningTexts.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(TuningTexts, RuleIdsAreTheCommandLinesAndReadBack)
{
    const struct {
        TuningRule rule;
        const char *id;
    } rules[] = {
        {TuningRule::Simc, "simc"},           {TuningRule::Amigo, "amigo"},
        {TuningRule::Lambda, "lambda"},       {TuningRule::Imc, "imc"},
        {TuningRule::ZieglerNichols, "zn"},   {TuningRule::CohenCoon, "cohen-coon"},
        {TuningRule::ChrNoOvershoot, "chr0"}, {TuningRule::Chr20, "chr20"},
        {TuningRule::Robust, "robust"},
    };
    for (const auto &r : rules) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(TuningTexts::ruleId(r.rule), QLatin1String(r.id));
        EXPECT_EQ(TuningTexts::ruleFromId(QLatin1String(r.id)), r.rule);
    }
    // "all" is the command line's own; it lowers the case before it asks.
    for (const char *other : {"all", "SIMC", "", "simc ", "cohen_coon", "chr", "chr200"})
        EXPECT_FALSE(TuningTexts::ruleFromId(QLatin1String(other))) << other;
}

TEST(TuningTexts, RuleNamesAreOwnAndTheRobustOneCarriesItsTarget)
{
    EXPECT_EQ(TuningTexts::ruleName(TuningRule::Robust), QStringLiteral("Robustní (Ms ≤ 1,4)"));
    EXPECT_EQ(TuningTexts::ruleName(TuningRule::Robust, 1.65), QStringLiteral("Robustní (Ms ≤ 1,65)"));
    EXPECT_EQ(TuningTexts::ruleName(TuningRule::ZieglerNichols),
              QStringLiteral("Ziegler–Nichols (přechodová charakteristika)"));
    std::set<QString> names;
    for (TuningRule rule : AllTuningRules)
        names.insert(TuningTexts::ruleName(rule));
    EXPECT_EQ(names.size(), TuningRuleCount);
    EXPECT_EQ(names.count(QString()), 0u);
}

TEST(TuningTexts, NoteIdsAreTheJsonsNames)
{
    const std::vector<std::pair<TuningNote, const char *>> tuning{
        {TuningNote::NoModel, "no_model"},
        {TuningNote::NoDeadTime, "no_dead_time"},
        {TuningNote::NoGain, "no_gain"},
        {TuningNote::OutsideRange, "outside_range"},
        {TuningNote::OvershootingPlant, "overshooting_plant"},
        {TuningNote::BadClosedLoopTime, "bad_closed_loop_time"},
        {TuningNote::PerUnitStep, "per_unit_step"},
        {TuningNote::ShortDeadTime, "short_dead_time"},
        {TuningNote::NotForIntegrating, "not_for_integrating"},
        {TuningNote::NoPhaseCrossover, "no_phase_crossover"},
        {TuningNote::BadTarget, "bad_target"},
        {TuningNote::TargetNotMet, "target_not_met"},
    };
    for (const auto &[note, id] : tuning)
        EXPECT_EQ(TuningTexts::noteId(note), QLatin1String(id));
    EXPECT_EQ(TuningTexts::noteId(EvaluationNote::Unstable), QLatin1String("unstable"));
    EXPECT_EQ(TuningTexts::noteId(EvaluationNote::PoorRobustness), QLatin1String("poor_robustness"));
    EXPECT_EQ(TuningTexts::noteId(EvaluationNote::PeriodTooShort), QLatin1String("period_too_short"));
    EXPECT_EQ(TuningTexts::noteId(PredictionNote::Unsettled), QLatin1String("unsettled"));
    EXPECT_EQ(TuningTexts::noteId(PredictionNote::LoadUnsettled), QLatin1String("load_unsettled"));
    // The prediction's Unstable is "runaway": the evaluation's "unstable" is the verdict.
    EXPECT_EQ(TuningTexts::noteId(PredictionNote::Unstable), QLatin1String("runaway"));
}

// Every value up to the enumeration's Count, as a note added later will be: a text of its own, not
// a copy of another row's, and an id.
template <typename Note, typename Text>
void expectOwnTexts(Text text)
{
    std::set<QString> texts;
    for (std::size_t i = 0; i < static_cast<std::size_t>(Note::Count); ++i) {
        const Note note = static_cast<Note>(i);
        SCOPED_TRACE(TuningTexts::noteId(note).toStdString() + " (" + std::to_string(i) + ")");
        EXPECT_FALSE(TuningTexts::noteId(note).isEmpty());
        const QString said = text(note);
        EXPECT_FALSE(said.isEmpty());
        EXPECT_TRUE(texts.insert(said).second) << said.toStdString();
    }
}

TEST(TuningTexts, EveryNoteSaysSomethingOfItsOwn)
{
    for (TuningRule rule : {TuningRule::Amigo, TuningRule::Robust}) {
        SCOPED_TRACE(TuningTexts::ruleId(rule).toStdString());
        expectOwnTexts<TuningNote>(
            [rule](TuningNote note) { return TuningTexts::note(note, rule, ControllerType::PID); });
    }
    expectOwnTexts<PredictionNote>([](PredictionNote note) { return TuningTexts::note(note); });
    expectOwnTexts<EvaluationNote>([](EvaluationNote note) { return TuningTexts::note(note); });
}

// The rules whose notes differ from the others' say so in their own words.
TEST(TuningTexts, NotesThatDependOnTheRule)
{
    const auto note = [](TuningNote n, TuningRule rule, ControllerType controller) {
        return TuningTexts::note(n, rule, controller);
    };
    const auto PI = ControllerType::PI;
    const auto PID = ControllerType::PID;
    EXPECT_EQ(note(TuningNote::NoModel, TuningRule::Amigo, PID),
              QStringLiteral("Chybí model 1. řádu, ze kterého pravidlo vychází."));
    EXPECT_EQ(note(TuningNote::NoModel, TuningRule::Simc, PI),
              QStringLiteral("Chybí model 1. řádu, ze kterého pravidlo vychází."));
    EXPECT_EQ(note(TuningNote::NoModel, TuningRule::Simc, PID),
              QStringLiteral("Chybí model 2. řádu, ze kterého pravidlo vychází."));
    EXPECT_EQ(note(TuningNote::NoModel, TuningRule::Robust, PI),
              QStringLiteral("Chybí model, ze kterého návrh vychází."));
    EXPECT_EQ(note(TuningNote::OutsideRange, TuningRule::CohenCoon, PI),
              QStringLiteral("θ/T leží mimo rozsah 0,1 až 1, pro který bylo pravidlo odvozeno."));
    EXPECT_EQ(note(TuningNote::OutsideRange, TuningRule::Imc, PI),
              QStringLiteral("λ je menší než doporučených 1,7 θ."));
    EXPECT_EQ(note(TuningNote::OutsideRange, TuningRule::Imc, PID),
              QStringLiteral("λ je menší než doporučených 0,8 θ."));
    EXPECT_EQ(note(TuningNote::OutsideRange, TuningRule::Robust, PID),
              QStringLiteral("Cíl Ms leží mimo rozsah 1,2 až 2,0, pro který je návrh nabízen."));
}

} // namespace
