#include "analysis/TuningRules.h"

#include <algorithm>
#include <cmath>

namespace {

using tuning::DerivativeFilter;

struct RuleKey {
    TuningRule rule;
    std::string_view key;
};
constexpr std::array<RuleKey, TuningRuleCount> RuleKeys{{
    {TuningRule::Simc, "simc"},
    {TuningRule::Amigo, "amigo"},
    {TuningRule::Lambda, "lambda"},
    {TuningRule::Imc, "imc"},
    {TuningRule::ZieglerNichols, "zn"},
    {TuningRule::CohenCoon, "cohen-coon"},
    {TuningRule::ChrNoOvershoot, "chr0"},
    {TuningRule::Chr20, "chr20"},
}};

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

std::string_view tuningRuleKey(TuningRule rule)
{
    return RuleKeys[static_cast<std::size_t>(rule)].key;
}

std::optional<TuningRule> tuningRuleFromKey(std::string_view key)
{
    for (const RuleKey &k : RuleKeys) {
        if (k.key == key)
            return k.rule;
    }
    return std::nullopt;
}

bool Tuning::has(TuningNote note) const
{
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

TuningModels tuningModels(const CurveIdentification &identification, std::optional<double> inputStep)
{
    TuningModels models{identification.firstOrder, identification.secondOrder};
    if (inputStep && *inputStep != 0.0) {
        for (std::optional<ProcessModel> *m : {&models.firstOrder, &models.secondOrder}) {
            if (*m)
                (*m)->gain /= *inputStep;
        }
    }
    return models;
}

PidGains idealFromSeries(const PidSeries &s)
{
    const double sum = s.tauI + s.tauD;
    return {s.kc * (1.0 + s.tauD / s.tauI), sum, s.tauI * s.tauD / sum};
}

Tuning tune(TuningRule rule, ControllerType controller, const TuningModels &models, const TuningOptions &options)
{
    Tuning t;
    t.rule = rule;
    t.controller = controller;
    const bool secondOrder = rule == TuningRule::Simc && controller == ControllerType::PID;
    const std::optional<ProcessModel> &model = secondOrder ? models.secondOrder : models.firstOrder;
    if (!model) {
        t.notes.push_back(TuningNote::NoModel);
        return t;
    }
    t.modelKind = model->kind;
    const double h = std::max(options.period, 0.0);
    const double theta = model->deadTime + h / 2.0;
    t.deadTime = theta;
    const double tauC = options.closedLoopTime.value_or(theta);
    t.closedLoopTime = tauC;
    if (!(tauC >= 0.0) || !std::isfinite(tauC)) {
        t.notes.push_back(TuningNote::BadClosedLoopTime);
        return t;
    }
    if (!(model->gain != 0.0) || !std::isfinite(model->gain)) {
        t.notes.push_back(TuningNote::NoGain);
        return t;
    }
    // What each rule divides by: SIMC and the lambda PI tauC + theta, the IMC PI lambda, the
    // lambda and IMC PID 2 lambda + theta, the rest theta.
    const bool pi = controller == ControllerType::PI;
    double divisor = theta;
    if (rule == TuningRule::Simc || (rule == TuningRule::Lambda && pi))
        divisor = tauC + theta;
    else if (rule == TuningRule::Imc && pi)
        divisor = tauC;
    else if (rule == TuningRule::Lambda || rule == TuningRule::Imc)
        divisor = 2.0 * tauC + theta;
    if (!(divisor > 0.0)) {
        t.notes.push_back(TuningNote::NoDeadTime);
        return t;
    }
    if (secondOrder)
        simcSecondOrder(t, *model, theta, tauC);
    else
        firstOrderRule(t, *model, theta, tauC);
    if (!secondOrder && models.secondOrder && models.secondOrder->damping < identification::OvershootDamping)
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
