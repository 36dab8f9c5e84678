#include "analysis/TuningRules.h"

#include "analysis/RobustDesign.h"

#include <algorithm>
#include <cmath>

namespace {

using tuning::DerivativeFilter;

static_assert(TuningOptions{}.maxSensitivity == robust::DefaultMaxSensitivity);

bool reactionCurveRange(double r)
{
    return r >= tuning::ReactionCurveMinRatio && r <= tuning::ReactionCurveMaxRatio;
}

PidGains amigo(bool pi, double K, double T, double theta)
{
    if (pi)
        return {0.15 / K + (0.35 - theta * T / ((theta + T) * (theta + T))) * T / (K * theta),
                0.35 * theta + 13.0 * theta * T * T / (T * T + 12.0 * theta * T + 7.0 * theta * theta), 0.0};
    return {(0.2 + 0.45 * T / theta) / K, theta * (0.4 * theta + 0.8 * T) / (theta + 0.1 * T),
            0.5 * theta * T / (0.3 * theta + T)};
}

PidGains cohenCoon(bool pi, double K, double T, double theta)
{
    const double r = theta / T;
    if (pi)
        return {T / (K * theta) * (0.9 + r / 12.0), theta * (30.0 + 3.0 * r) / (9.0 + 20.0 * r), 0.0};
    return {T / (K * theta) * (4.0 / 3.0 + r / 4.0), theta * (32.0 + 6.0 * r) / (13.0 + 8.0 * r),
            4.0 * theta / (11.0 + 2.0 * r)};
}

// Lambda and IMC, with IMC's note below Rivera et al.'s least lambda.
PidGains lambdaImc(Tuning &t, double K, double T, double theta, double tauC)
{
    const bool imc = t.rule == TuningRule::Imc;
    if (t.controller == ControllerType::PID) {
        if (imc && tauC < tuning::ImcPidMinLambda * theta)
            t.notes.push_back(TuningNote::OutsideRange);
        return {(2.0 * T + theta) / (K * (2.0 * tauC + theta)), T + theta / 2.0, T * theta / (2.0 * T + theta)};
    }
    if (!imc)
        return {T / (K * (tauC + theta)), T, 0.0};
    if (tauC < tuning::ImcPiMinLambda * theta)
        t.notes.push_back(TuningNote::OutsideRange);
    return {(2.0 * T + theta) / (2.0 * K * tauC), T + theta / 2.0, 0.0};
}

// The first-order rules. theta > 0 and K != 0 here; tauC >= 0.
void firstOrderRule(Tuning &t, const ProcessModel &m, double theta, double tauC)
{
    const double K = m.gain;
    const double T = m.timeConstant;
    const bool pi = t.controller == ControllerType::PI;
    const double a = K * theta / T;
    bool reactionCurve = true;
    PidGains g;
    switch (t.rule) {
    case TuningRule::Simc: { // PI only: the PID takes the second-order fit
        const PidSeries s{T / (K * (tauC + theta)), std::min(T, 4.0 * (tauC + theta)), 0.0};
        t.series = s;
        g = idealFromSeries(s);
        reactionCurve = false;
        break;
    }
    case TuningRule::Amigo:
        g = amigo(pi, K, T, theta);
        reactionCurve = false;
        break;
    case TuningRule::Lambda:
    case TuningRule::Imc:
        g = lambdaImc(t, K, T, theta, tauC);
        reactionCurve = false;
        break;
    case TuningRule::ZieglerNichols:
        g = pi ? PidGains{0.9 / a, 3.33 * theta, 0.0} : PidGains{1.2 / a, 2.0 * theta, 0.5 * theta};
        break;
    case TuningRule::CohenCoon:
        g = cohenCoon(pi, K, T, theta);
        break;
    case TuningRule::ChrNoOvershoot:
        g = pi ? PidGains{0.35 / a, 1.2 * T, 0.0} : PidGains{0.6 / a, T, 0.5 * theta};
        break;
    case TuningRule::Chr20:
        g = pi ? PidGains{0.6 / a, T, 0.0} : PidGains{0.95 / a, 1.4 * T, 0.47 * theta};
        break;
    case TuningRule::Robust: // designed apart, by robustRule
        return;
    }
    if (reactionCurve && !reactionCurveRange(theta / T))
        t.notes.push_back(TuningNote::OutsideRange);
    t.gains = g;
}

// SIMC's PID from the second-order fit. tauC + theta > 0, K != 0.
void simcSecondOrder(Tuning &t, const ProcessModel &m, double theta, double tauC)
{
    const double K = m.gain;
    const double z = m.damping;
    const double wn = m.naturalFrequency;
    const double c = tauC + theta;
    if (z < 1.0) {
        t.gains = PidGains{2.0 * z / (K * wn * c), 2.0 * z / wn, 1.0 / (2.0 * z * wn)};
        return;
    }
    // The lags of (tau1 s + 1)(tau2 s + 1) = s^2 / wn^2 + 2 zeta s / wn + 1; tau2 from the product
    // so that it keeps its digits when heavily overdamped.
    const double tau1 = (z + std::sqrt(z * z - 1.0)) / wn;
    const double tau2 = 1.0 / (wn * wn * tau1);
    const PidSeries s{tau1 / (K * c), std::min(tau1, 4.0 * c), tau2};
    t.series = s;
    t.gains = idealFromSeries(s);
}

} // namespace

bool Tuning::has(TuningNote note) const
{
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

TuningModels tuningModels(const CurveIdentification &identification, std::optional<double> inputStep)
{
    TuningModels models{identification.firstOrder, identification.secondOrder, std::nullopt, false,
                        identification.model};
    if (identification.model && identification.model->kind == ProcessModel::Kind::Integrating)
        models.integrating = identification.model;
    // Unknown: the step taken as the output's own change, so the chosen model's gain is 1.
    double step = inputStep.value_or(0.0);
    if (!(step != 0.0) || !std::isfinite(step)) {
        models.perUnitStep = true;
        step = identification.model ? identification.model->gain : 0.0;
    }
    if (step != 0.0 && std::isfinite(step)) {
        for (std::optional<ProcessModel> *m :
             {&models.firstOrder, &models.secondOrder, &models.integrating, &models.chosen}) {
            if (*m)
                (*m)->gain /= step;
        }
    }
    return models;
}

PidGains idealFromSeries(const PidSeries &s)
{
    const double sum = s.tauI + s.tauD;
    return {s.kc * (1.0 + s.tauD / s.tauI), sum, s.tauI * s.tauD / sum};
}

bool takesClosedLoopTime(TuningRule rule)
{
    return rule == TuningRule::Simc || rule == TuningRule::Lambda || rule == TuningRule::Imc;
}

namespace {

// The model the rule takes: SIMC's integrating rule where the plant integrates, SIMC's PID the
// second-order fit, every other the first-order one.
const std::optional<ProcessModel> &ruleModel(const Tuning &t, const TuningModels &models)
{
    if (models.integrating)
        return models.integrating;
    return t.rule == TuningRule::Simc && t.controller == ControllerType::PID ? models.secondOrder : models.firstOrder;
}

// theta = L + h/2, at least h/2 or, for a continuous controller, tuning::MinDeadTime; noted where
// the model's own L is below that.
double ruleDeadTime(Tuning &t, const ProcessModel &model, double h)
{
    if (model.deadTime < tuning::MinDeadTime)
        t.notes.push_back(TuningNote::ShortDeadTime);
    const double theta = std::max(model.deadTime, 0.0) + h / 2.0;
    return h > 0.0 ? theta : std::max(theta, tuning::MinDeadTime);
}

// What each rule divides by: SIMC and the lambda PI tauC + theta, the IMC PI lambda, the lambda
// and IMC PID 2 lambda + theta, the rest theta.
double ruleDivisor(TuningRule rule, ControllerType controller, double theta, double tauC)
{
    const bool pi = controller == ControllerType::PI;
    if (rule == TuningRule::Simc || (rule == TuningRule::Lambda && pi))
        return tauC + theta;
    if (rule == TuningRule::Imc && pi)
        return tauC;
    if (rule == TuningRule::Lambda || rule == TuningRule::Imc)
        return 2.0 * tauC + theta;
    return theta;
}

TuningNote tuningNote(RobustNote note)
{
    switch (note) {
    case RobustNote::NoModel:
        return TuningNote::NoModel;
    case RobustNote::NoGain:
    case RobustNote::MixedSigns: // one model has one sign
        return TuningNote::NoGain;
    case RobustNote::NoPhaseCrossover:
        return TuningNote::NoPhaseCrossover;
    case RobustNote::BadTarget:
        return TuningNote::BadTarget;
    case RobustNote::OutsideRange:
        return TuningNote::OutsideRange;
    case RobustNote::NotMet:
        break;
    }
    return TuningNote::TargetNotMet;
}

// The target-Ms design on the chosen model, theta = L + h/2 as the margins take it.
void robustRule(Tuning &t, const TuningModels &models, const TuningOptions &options)
{
    t.maxSensitivity = options.maxSensitivity;
    if (!models.chosen) {
        t.notes.push_back(TuningNote::NoModel);
        return;
    }
    const ProcessModel &model = *models.chosen;
    const double h = std::max(options.period, 0.0);
    t.modelKind = model.kind;
    t.deadTime = std::max(model.deadTime, 0.0) + h / 2.0;
    const RobustDesign design = designRobust(t.controller, std::span(&model, 1), h,
                                             RobustTarget{options.maxSensitivity, std::nullopt});
    for (RobustNote note : design.notes)
        t.notes.push_back(tuningNote(note));
    t.gains = design.gains;
}

// SIMC for k e^(-theta s) / s: Kc = 1 / (k (tauC + theta)), tauI = 4 (tauC + theta).
void simcIntegrating(Tuning &t, const ProcessModel &m, double theta, double tauC)
{
    const PidSeries s{1.0 / (m.gain * (tauC + theta)), 4.0 * (tauC + theta), 0.0};
    t.series = s;
    t.gains = idealFromSeries(s);
}

} // namespace

Tuning tune(TuningRule rule, ControllerType controller, const TuningModels &models, const TuningOptions &options)
{
    Tuning t;
    t.rule = rule;
    t.controller = controller;
    if (models.perUnitStep)
        t.notes.push_back(TuningNote::PerUnitStep);
    if (rule == TuningRule::Robust) {
        robustRule(t, models, options);
        return t;
    }
    const std::optional<ProcessModel> &model = ruleModel(t, models);
    if (!model) {
        t.notes.push_back(TuningNote::NoModel);
        return t;
    }
    t.modelKind = model->kind;
    if (model->kind == ProcessModel::Kind::Integrating
        && !(rule == TuningRule::Simc && controller == ControllerType::PI)) {
        t.notes.push_back(TuningNote::NotForIntegrating);
        return t;
    }
    const double theta = ruleDeadTime(t, *model, std::max(options.period, 0.0));
    t.deadTime = theta;
    const double tauC = takesClosedLoopTime(rule) ? options.closedLoopTime.value_or(options.closedLoopRatio * theta)
                                                  : 0.0;
    t.closedLoopTime = tauC;
    if (!(tauC >= 0.0) || !std::isfinite(tauC)) {
        t.notes.push_back(TuningNote::BadClosedLoopTime);
        return t;
    }
    if (!(model->gain != 0.0) || !std::isfinite(model->gain)) {
        t.notes.push_back(TuningNote::NoGain);
        return t;
    }
    if (!(ruleDivisor(rule, controller, theta, tauC) > 0.0)) {
        t.notes.push_back(TuningNote::NoDeadTime);
        return t;
    }
    if (model->kind == ProcessModel::Kind::Integrating)
        simcIntegrating(t, *model, theta, tauC);
    else if (model->kind == ProcessModel::Kind::SecondOrder)
        simcSecondOrder(t, *model, theta, tauC);
    else
        firstOrderRule(t, *model, theta, tauC);
    if (model->kind == ProcessModel::Kind::FirstOrder && models.secondOrder
        && models.secondOrder->damping < identification::OvershootDamping)
        t.notes.push_back(TuningNote::OvershootingPlant);
    return t;
}

std::optional<DiscretePid> discretePid(const PidGains &g, double h)
{
    if (!(h > 0.0) || !(g.ti > 0.0) || !(g.td >= 0.0))
        return std::nullopt;
    DiscretePid d;
    d.period = h;
    d.kp = g.kp;
    d.ki = g.kp / g.ti;
    d.kd = g.kp * g.td;
    d.kiH = g.kp * h / g.ti;
    const double N = DerivativeFilter;
    d.ad = g.td / (g.td + N * h);
    d.bd = g.kp * g.td * N / (g.td + N * h);
    return d;
}
