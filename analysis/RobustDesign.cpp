#include "analysis/RobustDesign.h"

#include <nlopt.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace {

using Complex = std::complex<double>;
using std::numbers::pi;

// Upper bounds on the scaled gains, tried in turn: SLSQP can step over the edge of the stable set
// into controllers whose Nyquist curve circles -1 at a distance, within every constraint; tighter
// bounds keep it from there. A design that ends on its bound is solved again from there, a few
// times, with the bound ten times wider and with the scales ten times larger, the better kept: a
// plant of little dead time takes gains far beyond the scales, and SLSQP's path depends on them.
constexpr std::array<double, 3> UpperBounds{20.0, 5.0, 1.5};
constexpr int Widenings = 4;
constexpr double LeastKp = 1e-4; // scaled; the derivative filter divides by kp
constexpr int DenseSweepPointsPerDecade = 200;
constexpr std::size_t MaxSweepPoints = 40000;
// A grid peak this close to the target may pass it between the grid's points.
constexpr double RefineAbove = 0.98;
// A peak past the target by more than this goes among the constraints.
constexpr double PeakTolerance = 1e-5;

struct Gains {
    double kp = 0.0, ki = 0.0, kd = 0.0;
};

// C(jw) and its derivatives by kp, ki and kd. With u = kd / (kp N) and q = 1 + j w u the derivative
// term is kd j w / q, its derivative by kd j w / q^2 and by kp -N u^2 w^2 / q^2; 1/q^2 is written
// out, a complex division being most of the cost.
struct ControllerValue {
    Complex c;
    std::array<Complex, 3> d;
};
// C(jw) alone, for the sweeps, which need no derivatives: the same operations as controllerAt's, so
// the same bits.
Complex controllerOnly(const Gains &g, double w)
{
    Complex c(g.kp, -g.ki / w);
    if (g.kd > 0.0) {
        const double u = g.kd / (g.kp * tuning::DerivativeFilter);
        const double wu = w * u, m = 1.0 + wu * wu;
        c += g.kd * Complex(w * wu, w) / m;
    }
    return c;
}

ControllerValue controllerAt(const Gains &g, double w)
{
    ControllerValue v{controllerOnly(g, w), {1.0, Complex(0.0, -1.0 / w), Complex(0.0, w)}};
    if (g.kd > 0.0) {
        const double u = g.kd / (g.kp * tuning::DerivativeFilter);
        const double wu = w * u, m = 1.0 + wu * wu;
        const Complex inverseSquare = Complex(1.0 - wu * wu, -2.0 * wu) / (m * m);
        v.d[0] -= tuning::DerivativeFilter * wu * wu * inverseSquare;
        v.d[2] = Complex(0.0, w) * inverseSquare;
    }
    return v;
}

// The loop's phase unwrapped: arg C lies in (-90, 90) deg, its real part kp (1 + Re D) > 0.
LoopPoint loopAt(const PlantResponse &plant, const Gains &g, double w)
{
    const Complex c = controllerOnly(g, w);
    const LoopPoint p = plant.at(w);
    return {std::abs(c) * p.magnitude, std::arg(c) + p.phase};
}

// The constraints' points come from the summed form. The optimum's ki is sharp but Kp lies on a
// flat ridge: SLSQP's end on it follows the last bits of the points it is given, and the plant as a
// product moved the shown Kp in its third digit.
Complex complexOf(const LoopPoint &p)
{
    return std::polar(p.magnitude, p.phase);
}

// The plant at j w as one complex number, for the sweeps, which need no unwrapped phase: the same
// product PlantResponse::at sums in magnitude and phase, with one sine and cosine for the dead time
// and one division instead of a hypot and an arctangent a factor.
Complex plantAt(const PlantResponse &plant, double w)
{
    Complex denominator(1.0, 0.0);
    for (const double t : plant.lags)
        denominator *= Complex(1.0, w * t);
    for (const PlantResponse::Resonance &r : plant.resonances) {
        const double x = w / r.naturalFrequency;
        denominator *= Complex(1.0 - x * x, 2.0 * r.damping * x);
    }
    for (int i = 0; i < plant.integrators; ++i)
        denominator *= Complex(0.0, w);
    const Complex delay = std::polar(std::abs(plant.gain), -w * plant.deadTime);
    return delay * std::conj(denominator) / std::norm(denominator);
}

struct Point {
    double w = 0.0;
    Complex g; // the plant at w
};

struct Problem {
    ControllerType controller = ControllerType::PI;
    double ms = 0.0, mt = 0.0; // mt 0: not held
    std::array<double, 3> scale{};
    double upperBound = UpperBounds[0];
    std::vector<Point> points;

    unsigned dimension() const { return controller == ControllerType::PID ? 3u : 2u; }
    Gains gains(const double *x) const
    {
        return {x[0] * scale[0], x[1] * scale[1], dimension() == 3 ? x[2] * scale[2] : 0.0};
    }
    unsigned constraints() const { return static_cast<unsigned>(points.size() * (mt > 0.0 ? 2 : 1)); }
};

// 1 - Ms^2 |1 + L|^2 <= 0 and |L|^2 / Mt^2 - |1 + L|^2 <= 0 at every point, with their gradients.
void constraintValues(unsigned, double *result, unsigned n, const double *x, double *grad, void *data)
{
    const Problem &p = *static_cast<const Problem *>(data);
    const Gains g = p.gains(x);
    const std::size_t k = p.points.size();
    for (std::size_t i = 0; i < k; ++i) {
        const ControllerValue c = controllerAt(g, p.points[i].w);
        const Complex l = c.c * p.points[i].g;
        const Complex s = 1.0 + l;
        result[i] = 1.0 - p.ms * p.ms * std::norm(s);
        if (p.mt > 0.0)
            result[k + i] = std::norm(l) / (p.mt * p.mt) - std::norm(s);
        if (!grad)
            continue;
        for (unsigned j = 0; j < n; ++j) {
            const Complex dl = c.d[j] * p.points[i].g * p.scale[j];
            const double ds = 2.0 * std::real(std::conj(s) * dl);
            grad[i * n + j] = -p.ms * p.ms * ds;
            if (p.mt > 0.0)
                grad[(k + i) * n + j] = 2.0 * std::real(std::conj(l) * dl) / (p.mt * p.mt) - ds;
        }
    }
}

// The largest ki: the least -ki.
double objective(unsigned n, const double *x, double *grad, void *)
{
    if (grad) {
        std::fill(grad, grad + n, 0.0);
        grad[1] = -1.0;
    }
    return -x[1];
}

// The last x SLSQP reached from x0, whatever its result code: the sweep judges it.
std::vector<double> solve(const Problem &problem, std::vector<double> x)
{
    const unsigned n = problem.dimension();
    nlopt::opt opt(nlopt::LD_SLSQP, n);
    std::vector<double> lower(n, 0.0), upper(n, problem.upperBound);
    lower[0] = LeastKp;
    opt.set_lower_bounds(lower);
    opt.set_upper_bounds(upper);
    opt.set_min_objective(objective, nullptr);
    opt.add_inequality_mconstraint(constraintValues, const_cast<Problem *>(&problem),
                                   std::vector<double>(problem.constraints(), 1e-9));
    opt.set_xtol_rel(1e-7);
    opt.set_maxeval(300);
    double f = 0.0;
    try {
        opt.optimize(x, f);
    } catch (const std::exception &) {
        // Round-off or a failed line search: x holds the last point, judged by the sweep.
    }
    return x;
}

// One plant's loop swept densely: Ms and Mt, the frequencies of the peaks that pass the target,
// and whether the closed loop is stable.
struct Sweep {
    double ms = 0.0, mt = 0.0;
    std::vector<double> peaks;
    bool stable = false;
    FrequencyRange range;
};

// The largest f in (a, b) by golden section on log w.
template <typename F>
double goldenPeak(const F &f, double a, double b)
{
    const double k = (std::sqrt(5.0) - 1.0) / 2.0;
    a = std::log(a), b = std::log(b);
    double c = b - k * (b - a), d = a + k * (b - a);
    double fc = f(std::exp(c)), fd = f(std::exp(d));
    for (int i = 0; i < 40 && b - a > 1e-9; ++i) {
        if (fc > fd) {
            b = d, d = c, fd = fc;
            c = b - k * (b - a), fc = f(std::exp(c));
        } else {
            a = c, c = d, fc = fd;
            d = a + k * (b - a), fd = f(std::exp(d));
        }
    }
    return std::exp(fc > fd ? c : d);
}

// Stable when 1 + L turns from -n 90 deg at low frequency to 0 at high without circling 0,
// n the loop's integrators (the plant's and the controller's). The turn is the end's argument
// less the start's plus a whole turn each time the curve passes the negative real axis
// (counted against the clock): the sweep's points lie close enough for no step to pass 180 deg,
// and no argument per point is taken, most of a sweep's cost.
bool turnsAsStable(const std::vector<Complex> &v, int plantIntegrators)
{
    const double expected = (plantIntegrators + 1) * pi / 2.0;
    const double offset = std::remainder(std::arg(v[0]) + expected, 2.0 * pi);
    int wraps = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
        const Complex a = v[i - 1], b = v[i];
        if ((a.imag() >= 0.0) == (b.imag() >= 0.0))
            continue;
        if (a.real() + (b.real() - a.real()) * a.imag() / (a.imag() - b.imag()) < 0.0)
            wraps += a.imag() >= 0.0 ? 1 : -1;
    }
    const double turn = std::arg(v.back()) - std::arg(v.front()) + 2.0 * pi * wraps;
    return std::abs(offset) < pi / 4.0 && std::abs(offset - expected + turn) < pi / 4.0;
}

Sweep sweep(const PlantResponse &plant, std::span<const Point> dense, const Gains &g, const Problem &p)
{
    Sweep s;
    s.range = {dense.front().w, dense.back().w};
    std::vector<Complex> v(dense.size());
    std::vector<double> sq(dense.size()), tq(dense.size()); // |S|^2 and |T|^2
    for (std::size_t i = 0; i < dense.size(); ++i) {
        v[i] = 1.0 + controllerOnly(g, dense[i].w) * dense[i].g;
        sq[i] = 1.0 / std::norm(v[i]);
        tq[i] = std::norm(v[i] - 1.0) * sq[i];
    }
    auto sens = [&](double w) { return 1.0 / std::abs(1.0 + controllerOnly(g, w) * plantAt(plant, w)); };
    auto comp = [&](double w) {
        const Complex l = controllerOnly(g, w) * plantAt(plant, w);
        return std::abs(l) / std::abs(1.0 + l);
    };
    auto sv = [&](std::size_t i) { return sq[i]; };
    auto tv = [&](std::size_t i) { return tq[i]; };

    s.stable = turnsAsStable(v, plant.integrators);

    // Peaks refined where they come near the target, and the largest of each for the figures.
    const std::size_t n = v.size();
    std::size_t sTop = 0, tTop = 0;
    for (std::size_t i = 1; i < n; ++i) {
        sTop = sv(i) > sv(sTop) ? i : sTop;
        tTop = tv(i) > tv(tTop) ? i : tTop;
    }
    auto peak = [&](const auto &f, const auto &at, std::size_t i, std::size_t top, double limit, double &figure) {
        if (!(i == top || (limit > 0.0 && at(i) > limit * limit * RefineAbove)))
            return;
        if ((i > 0 && at(i) < at(i - 1)) || (i + 1 < n && at(i) < at(i + 1)))
            return;
        const double w = goldenPeak(f, dense[i == 0 ? 0 : i - 1].w, dense[std::min(i + 1, n - 1)].w);
        const double value = std::max(std::sqrt(at(i)), f(w));
        figure = std::max(figure, value);
        if (limit > 0.0 && value > limit * (1.0 + PeakTolerance))
            s.peaks.push_back(w);
    };
    for (std::size_t i = 0; i < n; ++i) {
        peak(sens, sv, i, sTop, p.ms, s.ms);
        peak(comp, tv, i, tTop, p.mt, s.mt);
    }
    return s;
}

// Every plant's -135 and -180 deg frequencies, the gains' scales from the most demanding plant and
// each plant's response on the sweep's frequencies. A gain of 1 / max |G| between w135 / 10 and w180
// keeps the loop small where it could meet -1, resonance or not: kp is scaled by it, ki and kd by it
// times and over w135, so that the scaled gains are of order one.
struct Setup {
    std::vector<double> w135, w180;
    std::array<double, 3> scale{};
    std::vector<std::vector<Point>> dense;
};

// From w180 / 1e8, where the integral action rules the loop, to 1e5 w180, where the plant's lags
// leave nothing of it: 200 points a decade from w180 / 1e3 to 1e2 w180, below 10 w180 also no more
// than a tenth of a radian of the dead time's phase apart; 20 a decade outside.
std::vector<Point> densePoints(const PlantResponse &plant, double w180)
{
    std::vector<Point> points;
    const double coarse = std::log(10.0) / 20.0, fine = std::log(10.0) / DenseSweepPointsPerDecade;
    for (double w = w180 * 1e-8; w <= w180 * 1e5 && points.size() < MaxSweepPoints;) {
        points.push_back({w, plantAt(plant, w)});
        double step = w < w180 * 1e-3 || w > w180 * 1e2 ? coarse : fine;
        if (w < w180 * 10.0 && plant.deadTime > 0.0)
            step = std::min(step, 0.1 / (w * plant.deadTime));
        w *= std::exp(step);
    }
    return points;
}

std::optional<Setup> setup(std::span<const PlantResponse> plants)
{
    Setup s;
    const double inf = std::numeric_limits<double>::infinity();
    s.scale = {inf, inf, inf};
    for (const PlantResponse &plant : plants) {
        const std::optional<double> w180 = plant.frequencyOfPhase(-pi);
        const std::optional<double> w135 = plant.frequencyOfPhase(-0.75 * pi);
        if (!w180 || !w135)
            return std::nullopt;
        double peak = 0.0;
        for (int i = 0; i <= 100; ++i)
            peak = std::max(peak, plant.at(*w135 / 10.0 * std::pow(10.0 * *w180 / *w135, i / 100.0)).magnitude);
        const double k = 1.0 / peak;
        s.w135.push_back(*w135);
        s.w180.push_back(*w180);
        s.scale = {std::min(s.scale[0], k), std::min(s.scale[1], k * *w135), std::min(s.scale[2], k / *w135)};
        s.dense.push_back(densePoints(plant, *w180));
    }
    return s;
}

// From w135 / 10 to 10 w180, where |S| peaks in practice; the sweep finds any other peak.
std::vector<Point> gridPoints(std::span<const PlantResponse> plants, const Setup &s)
{
    std::vector<Point> points;
    for (std::size_t k = 0; k < plants.size(); ++k) {
        const double lo = s.w135[k] / 10.0, decades = std::log10(10.0 * s.w180[k] / lo);
        const int count = static_cast<int>(std::ceil(decades * robust::GridPointsPerDecade));
        for (int i = 0; i <= count; ++i) {
            const double w = lo * std::pow(10.0, decades * i / count);
            points.push_back({w, complexOf(plants[k].at(w))});
        }
    }
    return points;
}

// Within the target on every plant's sweep, stable on each.
struct Judged {
    bool feasible = false;
    std::vector<Sweep> sweeps;
};
Judged judge(std::span<const PlantResponse> plants, const Setup &s, const Problem &p, const Gains &g)
{
    Judged j{true, {}};
    for (std::size_t k = 0; k < plants.size(); ++k) {
        j.sweeps.push_back(sweep(plants[k], s.dense[k], g, p));
        const Sweep &w = j.sweeps.back();
        j.feasible = j.feasible && w.stable && w.ms <= p.ms * (1.0 + robust::Tolerance)
                  && (p.mt <= 0.0 || w.mt <= p.mt * (1.0 + robust::Tolerance));
    }
    return j;
}

// One start solved, its sweep's peaks past the target added to the points and solved again until
// none is left or the rounds are spent; kept when its last sweep is within the target and stable.
// The points stay in `problem`: each is a frequency where some controller passed the target, so
// the next start holds it from its first round instead of finding it again.
std::optional<std::vector<double>> solveFrom(std::span<const PlantResponse> plants, const Setup &s, Problem &problem,
                                             std::vector<double> x)
{
    bool feasible = false;
    for (int round = 0; round <= robust::MaxRefinements; ++round) {
        x = solve(problem, x);
        const Judged j = judge(plants, s, problem, problem.gains(x.data()));
        feasible = j.feasible;
        bool added = false;
        for (std::size_t k = 0; k < plants.size(); ++k) {
            for (const double w : j.sweeps[k].peaks) {
                problem.points.push_back({w, complexOf(plants[k].at(w))});
                added = true;
            }
        }
        if (!added)
            break;
    }
    return feasible ? std::optional(x) : std::nullopt;
}

// Starts below the usual optimum of Ms 1.2 to 2.0 in the scaled gains (|L| of 0.15 and 0.35 where
// it could meet -1), the PID's derivative none or a fair one.
std::vector<std::vector<double>> starts(ControllerType controller)
{
    if (controller == ControllerType::PI)
        return {{0.15, 0.04}, {0.35, 0.04}};
    return {{0.15, 0.04, 0.05}, {0.35, 0.04, 0.0}};
}

bool onBound(const std::vector<double> &x, double bound)
{
    return std::any_of(x.begin(), x.end(), [&](double v) { return v >= 0.999 * bound; });
}

std::vector<double> scaled(const Problem &p, const Gains &g)
{
    std::vector<double> x{g.kp / p.scale[0], g.ki / p.scale[1], g.kd / p.scale[2]};
    x.resize(p.dimension());
    x[0] = std::max(x[0], LeastKp);
    return x;
}

} // namespace

bool RobustDesign::has(RobustNote note) const
{
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

bool RobustDesign::meetsTarget() const
{
    if (!gains || checks.empty())
        return false;
    const double ms = target.maxSensitivity * (1.0 + robust::Tolerance);
    const double mt = target.maxComplementary.value_or(0.0) * (1.0 + robust::Tolerance);
    return std::all_of(checks.begin(), checks.end(), [&](const RobustCheck &c) {
        return c.margins.maxSensitivity <= ms && (!target.maxComplementary || c.maxComplementary <= mt);
    });
}

FrequencyResponse robustLoop(const PlantResponse &plant, const PidGains &gains)
{
    // Kp K > 0 as pidLoop takes it: the plant's magnitude is |K|, and so is the controller's.
    const double kp = std::abs(gains.kp);
    const Gains g{kp, gains.ti > 0.0 ? kp / gains.ti : 0.0, kp * gains.td};
    return [plant, g](double w) { return loopAt(plant, g, w); };
}

namespace {

std::optional<RobustNote> refusal(std::span<const PlantResponse> plants, const RobustTarget &target)
{
    if (plants.empty())
        return RobustNote::NoModel;
    const bool badMt = target.maxComplementary
                    && !(*target.maxComplementary >= 1.0 && std::isfinite(*target.maxComplementary));
    if (!(target.maxSensitivity > 1.0 && std::isfinite(target.maxSensitivity)) || badMt)
        return RobustNote::BadTarget;
    for (const PlantResponse &p : plants) {
        if (!std::isfinite(p.gain) || !std::isfinite(p.deadTime))
            return RobustNote::NoModel;
        if (p.gain == 0.0)
            return RobustNote::NoGain;
        if ((p.gain > 0.0) != (plants[0].gain > 0.0))
            return RobustNote::MixedSigns;
    }
    return std::nullopt;
}

} // namespace

RobustDesign designRobust(ControllerType controller, std::span<const PlantResponse> plants, const RobustTarget &target)
{
    RobustDesign d{controller, target, std::nullopt, 0.0, {}, {}};
    if (const auto note = refusal(plants, target)) {
        d.notes.push_back(*note);
        return d;
    }
    if (target.maxSensitivity < robust::MinMaxSensitivity || target.maxSensitivity > robust::MaxMaxSensitivity)
        d.notes.push_back(RobustNote::OutsideRange);
    const std::optional<Setup> found = setup(plants);
    if (!found) {
        d.notes.push_back(RobustNote::NoPhaseCrossover);
        return d;
    }
    const Setup &s = *found;
    Problem problem{controller, target.maxSensitivity, target.maxComplementary.value_or(0.0),
                    s.scale,    UpperBounds[0],        gridPoints(plants, s)};
    std::optional<Gains> best;
    std::optional<Problem> bounded; // the problem whose bound the best lies on
    Problem source = problem;       // the one the best came from
    auto keep = [&](const Problem &p, const std::optional<std::vector<double>> &x) {
        if (x && (!best || p.gains(x->data()).ki > best->ki)) {
            best = p.gains(x->data());
            source = p;
            bounded = onBound(*x, p.upperBound) ? std::optional(p) : std::nullopt;
        }
    };
    for (std::size_t b = 0; b < UpperBounds.size() && !best; ++b) {
        problem.upperBound = UpperBounds[b];
        for (const std::vector<double> &x0 : starts(controller))
            keep(problem, solveFrom(plants, s, problem, x0));
    }
    for (int i = 0; i < Widenings && bounded; ++i) {
        Problem wider = *bounded, larger = *bounded;
        wider.upperBound *= 10.0;
        for (double &k : larger.scale)
            k *= 10.0;
        bounded.reset();
        keep(wider, solveFrom(plants, s, wider, scaled(wider, *best)));
        keep(larger, solveFrom(plants, s, larger, scaled(larger, *best)));
    }
    // SLSQP can stop short on a curved edge; started again from there, with its Hessian anew, it goes on.
    if (best)
        keep(source, solveFrom(plants, s, source, scaled(source, *best)));
    if (!best) {
        d.notes.push_back(RobustNote::NotMet);
        return d;
    }
    const Gains &g = *best;
    const double sign = plants[0].gain > 0.0 ? 1.0 : -1.0;
    d.gains = PidGains{sign * g.kp, g.kp / g.ki, g.kd / g.kp};
    d.integralGain = sign * g.ki;
    const Judged j = judge(plants, s, problem, g);
    for (std::size_t k = 0; k < plants.size(); ++k)
        d.checks.push_back({loopMargins(robustLoop(plants[k], *d.gains), j.sweeps[k].range), j.sweeps[k].mt});
    return d;
}

RobustDesign designRobust(ControllerType controller, std::span<const ProcessModel> models, double period,
                          const RobustTarget &target)
{
    std::vector<PlantResponse> plants;
    for (const ProcessModel &m : models) {
        const std::optional<PlantResponse> p = plantResponse(m, period);
        if (!p) {
            RobustDesign d{controller, target, std::nullopt, 0.0, {}, {RobustNote::NoModel}};
            return d;
        }
        plants.push_back(*p);
    }
    return designRobust(controller, plants, target);
}
