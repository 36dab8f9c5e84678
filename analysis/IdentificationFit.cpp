#include "analysis/IdentificationFit.h"

#include "analysis/IdentificationFitFunctor.h"
#include "analysis/IdentificationShapes.h"

#include <Eigen/Core>
#include <unsupported/Eigen/NonLinearOptimization>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace identification {

namespace {

// The dead times of a coarse scan, `per` in each sample's interval and none on a sample, where the
// cost has a corner; up to the last that leaves a few samples to fit.
std::vector<double> deadTimeScan(std::size_t n, int per)
{
    std::vector<double> scan;
    const double last = std::min(MaxDeadTime - 1.0, static_cast<double>(n) - 4.0);
    for (double L = 0.5 / per; L <= last; L += 1.0 / per)
        scan.push_back(L);
    return scan;
}

// The cost of one shape at each of the scan's dead times with the same fraction of a sample:
// the shape behind dead time m + delta is the one behind delta shifted by m samples, so it is
// computed once and each dead time costs a dot product (its sums over the samples the shift
// keeps come from prefix sums).
struct PrefixSums {
    std::vector<double> sums, squares; // over the first j samples
};

void scanShifts(const FitFunctor &functor, Shape p, double delta, const std::vector<double> &deadTimes,
                PrefixSums &prefix, std::vector<std::pair<double, Shape>> &profile)
{
    const std::size_t at = functor.kind == Family::FirstOrder ? 1 : 2;
    const Eigen::Index n = functor.values();
    const auto count = static_cast<double>(n);
    p[at] = delta;
    fillShape(functor.kind, p, functor.f);
    const Eigen::VectorXd &f = functor.f;
    if (!f.allFinite())
        return;
    std::vector<double> &sums = prefix.sums, &squares = prefix.squares;
    for (Eigen::Index j = 0; j < n; ++j) {
        sums[std::size_t(j) + 1] = sums[std::size_t(j)] + f[j];
        squares[std::size_t(j) + 1] = squares[std::size_t(j)] + f[j] * f[j];
    }
    for (std::size_t i = 0; i < deadTimes.size(); ++i) {
        const double m = deadTimes[i] - delta;
        if (std::abs(m - std::round(m)) > 1e-9)
            continue;
        const auto shift = static_cast<Eigen::Index>(std::lround(m));
        const Eigen::Index kept = n - shift;
        const double sf = sums[std::size_t(kept)];
        const double sff = squares[std::size_t(kept)] - sf * sf / count;
        const double sfy = f.head(kept).dot(functor.yc.segment(shift, kept));
        const double c = sff > 1e-12 * count ? functor.yy - sfy * sfy / sff : functor.yy;
        if (std::isfinite(c) && c < profile[i].first) {
            profile[i] = {c, p};
            profile[i].second[at] = deadTimes[i];
        }
    }
}

// The best shape of a grid at each dead time of a coarse scan, and of these the few at local
// minima over the dead time, best first: the cost has a corner wherever the dead time passes a
// sample, and a search started at one dead time rarely crosses many of them.
using Scored = std::pair<double, Shape>; // a shape and its sum of squared residuals

std::vector<Scored> scanStarts(const FitFunctor &functor, const std::vector<Shape> &grid,
                               const std::vector<double> &deadTimes, std::size_t keep)
{
    std::vector<std::pair<double, Shape>> profile(deadTimes.size(), {std::numeric_limits<double>::infinity(), Shape{}});
    std::vector<double> fractions;
    for (double L : deadTimes) {
        const double delta = L - std::floor(L);
        if (std::none_of(fractions.begin(), fractions.end(), [&](double d) { return std::abs(d - delta) < 1e-9; }))
            fractions.push_back(delta);
    }
    PrefixSums prefix{std::vector<double>(functor.y.size() + 1), std::vector<double>(functor.y.size() + 1)};
    for (const Shape &p : grid) {
        for (double delta : fractions)
            scanShifts(functor, p, delta, deadTimes, prefix, profile);
    }
    std::vector<std::pair<double, Shape>> minima;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const double c = profile[i].first;
        if (std::isfinite(c) && (i == 0 || c <= profile[i - 1].first)
            && (i + 1 == profile.size() || c <= profile[i + 1].first))
            minima.push_back(profile[i]);
    }
    std::sort(minima.begin(), minima.end(), [](const auto &l, const auto &r) { return l.first < r.first; });
    minima.resize(std::min(keep, minima.size()));
    return minima;
}

// How many starts each fit searches from. Chosen on the benchmark's grid of 2,160 curves: of
// the first order's five scan minima and the second order's three only the best ever gave a fit
// better by 0.1 % than all other starts, as did the second order's best other start and its dead
// time a sample earlier; the first order's dead time half a sample and a sample earlier did, and
// never later (its scan starts at or past the dead time that fits, which rises only from there).
// The searches' tolerances are the loosest that change no fit's RMS on that grid by more than
// 0.1 % from one searched to 1e-10 and 1e-12: the next looser pair changed three second-order
// fits by up to 0.65 %.
struct Starts {
    std::size_t others;
    std::size_t scanned;
    std::vector<double> deadTimeShifts;
    double xtol, ftol;
};
const Starts &startsOf(Family family)
{
    static const Starts first{2, 1, {-1.0, -0.5}, 1e-6, 1e-8};
    static const Starts second{1, 1, {-1.0}, 1e-6, 1e-8};
    return family == Family::FirstOrder ? first : second;
}

// Levenberg-Marquardt searches of one family, the best result kept. Candidates are compared by the
// search's own residuals; only the best is written out as a model.
struct Searches {
    FitFunctor functor;
    Eigen::VectorXd residuals;
    double bestRms = std::numeric_limits<double>::infinity();
    std::optional<Shape> best;
    // One for all the searches: each starts afresh, and its vectors and matrix, sized by the
    // first, are not allocated again.
    Eigen::LevenbergMarquardt<FitFunctor> lm;

    Searches(std::span<const double> y, Family family)
        : functor(fitFunctor(y, family))
        , residuals(functor.values())
        , lm(functor)
    {
        lm.parameters.maxfev = 1000;
        lm.parameters.xtol = startsOf(family).xtol;
        lm.parameters.ftol = startsOf(family).ftol;
    }
    Searches(const Searches &) = delete;
    Searches &operator=(const Searches &) = delete;

    // The shape found.
    Shape search(Eigen::VectorXd x)
    {
        lm.minimize(x);
        functor(x, residuals);
        const double rms = residuals.norm();
        if (std::isfinite(rms) && rms < bestRms) {
            bestRms = rms;
            best = shapeAt(functor.kind, x);
        }
        return shapeAt(functor.kind, x);
    }

    // From the scan's starts and the best of the others (dropping any that is not finite or not
    // inside the bounds).
    void searchFrom(const std::vector<Scored> &scanned, const std::vector<Shape> &others)
    {
        const Family family = functor.kind;
        std::vector<std::pair<double, Eigen::VectorXd>> ranked;
        for (const Shape &p : others) {
            if (const auto x = searchPoint(family, p); x) {
                if (const double c = functor.cost(p); std::isfinite(c))
                    ranked.emplace_back(c, *x);
            }
        }
        std::sort(ranked.begin(), ranked.end(), [](const auto &l, const auto &r) { return l.first < r.first; });
        ranked.resize(std::min(ranked.size(), startsOf(family).others));
        for (const auto &[cost, x] : ranked)
            search(x);
        for (const auto &[cost, p] : scanned) {
            if (const auto x = searchPoint(family, p))
                search(*x);
        }
    }

    // Once more from the best result with its dead time shifted: a first order's cost has the most
    // corners to stall at, and its searches cost the least.
    void searchShifted()
    {
        if (!best)
            return;
        const std::size_t at = functor.kind == Family::FirstOrder ? 1 : 2;
        const Shape found = *best;
        for (double shift : startsOf(functor.kind).deadTimeShifts) {
            Shape p = found;
            p[at] += shift;
            if (const auto x = searchPoint(functor.kind, p))
                search(*x);
        }
    }
};

// The two families of the second order, a search in one continued in the other where it ends
// near zeta = 1, where they meet: an underdamped search stalls there when the curve is
// overdamped, and the other way round.
struct SecondOrderSearches {
    Searches under, over;

    SecondOrderSearches(std::span<const double> y)
        : under(y, Family::Underdamped)
        , over(y, Family::Overdamped)
    {
    }

    Searches &of(Family family) { return family == Family::Underdamped ? under : over; }

    // A start given as (zeta, wn, L) in the family that holds it: an overdamped one by its time
    // constants (zeta +- sqrt(zeta^2 - 1)) / wn, kept a little apart, where the cost is symmetric
    // in the two and a search from equal lags never parts them.
    static std::pair<Family, Shape> held(const Shape &p)
    {
        if (p[0] < 1.0)
            return {Family::Underdamped, p};
        const double zeta = std::max(p[0], 1.05), root = std::sqrt(zeta * zeta - 1.0);
        return {Family::Overdamped, {(zeta + root) / p[1], (zeta - root) / p[1], p[2]}};
    }

    void search(Family family, const Shape &start)
    {
        const auto x = searchPoint(family, start);
        if (!x)
            return;
        const Shape p = of(family).search(*x);
        if (family == Family::Underdamped && p[0] > 0.98) {
            const auto [other, q] = held({1.0, p[1], p[2]});
            if (const auto y = searchPoint(other, q))
                over.search(*y);
        } else if (family == Family::Overdamped && std::min(p[0], p[1]) > 0.7 * std::max(p[0], p[1])) {
            if (const auto y = searchPoint(Family::Underdamped, {0.97, 1.0 / std::sqrt(p[0] * p[1]), p[2]}))
                under.search(*y);
        }
    }

    // The best of the others by its cost, and the better family's scan.
    void searchFrom(const std::vector<Scored> &underScan, const std::vector<Scored> &overScan,
                    const std::vector<Shape> &others)
    {
        std::optional<Scored> bestOther;
        Family otherFamily = Family::Underdamped;
        for (const Shape &start : others) {
            const auto [family, p] = held(start);
            const double c = of(family).functor.cost(p);
            if (std::isfinite(c) && searchPoint(family, p) && (!bestOther || c < bestOther->first)) {
                bestOther = Scored{c, p};
                otherFamily = family;
            }
        }
        if (bestOther)
            search(otherFamily, bestOther->second);
        const bool overScanned = !overScan.empty() && (underScan.empty() || overScan[0].first < underScan[0].first);
        if (overScanned)
            search(Family::Overdamped, overScan[0].second);
        else if (!underScan.empty())
            search(Family::Underdamped, underScan[0].second);
    }
};

// The logarithmic distance of a value from its bounds, within a thousandth of their range.
AtBound nearBounds(const Bounds &b, double v)
{
    const double near = 1e-3;
    if (!b.logarithmic)
        return {false, b.hi - v < near * (b.hi - b.lo)};
    const double range = std::log(b.hi) - std::log(b.lo);
    return {std::log(v) - std::log(b.lo) < near * range, std::log(b.hi) - std::log(v) < near * range};
}

} // namespace

// An overdamped second order is at a bound where its longer lag is (both then left out, which
// follow from it); its shorter lag at the lower bound is no bound but a first order, a lag too
// short for the samples to tell (its zeta and wn are the model's all the same). The underdamped
// family ends at zeta = 1 where the overdamped one begins: no bound either.
std::array<AtBound, 3> atBounds(const ProcessModel &model)
{
    std::array<AtBound, 3> at{};
    if (model.kind == ProcessModel::Kind::Integrating)
        return at;
    if (model.kind == ProcessModel::Kind::FirstOrder) {
        at[0] = nearBounds(TimeConstantBounds, model.timeConstant);
        at[1].upper = nearBounds(DeadTimeBounds, model.deadTime).upper;
        return at;
    }
    at[2].upper = nearBounds(DeadTimeBounds, model.deadTime).upper;
    const double zeta = model.damping, wn = model.naturalFrequency;
    if (zeta >= 1.0) {
        at[0] = at[1] = nearBounds(LagBounds, (zeta + std::sqrt(zeta * zeta - 1.0)) / wn);
        return at;
    }
    at[0].lower = nearBounds(DampingBounds, zeta).lower;
    at[1] = nearBounds(FrequencyBounds, wn);
    return at;
}

// The last sample short of halfway from the first sample to the last: a first order is halfway
// 0.69 T past its dead time, so no dead time that fits lies past it (noise only moves it later).
double lastShortOfHalfway(std::span<const double> y)
{
    const double half = 0.5 * (y.back() - y.front());
    std::size_t k = y.size() - 1;
    while (k > 0 && std::abs(y[k] - y.front()) >= std::abs(half))
        --k;
    return static_cast<double>(k);
}

std::optional<Fit> fitFirstOrder(std::span<const double> y, const std::vector<Shape> &starts)
{
    std::vector<Shape> grid;
    for (double T = 0.25; T < 300.0; T *= 1.6)
        grid.push_back({T, 0.0, 0.0});
    std::vector<double> deadTimes;
    for (double L : deadTimeScan(y.size(), 2)) {
        if (L <= lastShortOfHalfway(y) + 1.0)
            deadTimes.push_back(L);
    }
    Searches searches(y, Family::FirstOrder);
    searches.searchFrom(scanStarts(searches.functor, grid, deadTimes, startsOf(Family::FirstOrder).scanned), starts);
    searches.searchShifted();
    if (!searches.best)
        return std::nullopt;
    return finishFit(searches.functor, *searches.best);
}

// Each family from its own scan and starts; the better one's dead time shifted.
std::optional<Fit> fitSecondOrder(std::span<const double> y, double firstDeadTime, const std::vector<Shape> &starts)
{
    // wn a factor 1.6 apart: the search closes the gap as surely as from 1.4 on the benchmark's
    // grid (a first order's T 2 apart did not: one fit 1.4 % off the reference).
    std::vector<Shape> underGrid, overGrid;
    for (double zeta : {0.05, 0.1, 0.2, 0.35, 0.6, 0.85}) {
        for (double wn = 0.02; wn < 2.5; wn *= 1.6)
            underGrid.push_back({zeta, wn, 0.0});
    }
    for (double T1 = 0.25; T1 < 300.0; T1 *= 1.6) {
        for (double ratio : {0.6, 0.15, 0.03})
            overGrid.push_back({T1, std::max(ratio * T1, 0.02), 0.0});
    }
    // A second order starts later than its dead time, where a first order would see it start:
    // the scan stops a few samples past the first-order fit's dead time.
    std::vector<double> deadTimes;
    for (double L : deadTimeScan(y.size(), 1)) {
        if (L <= firstDeadTime + 4.0)
            deadTimes.push_back(L);
    }
    SecondOrderSearches searches(y);
    searches.searchFrom(scanStarts(searches.under.functor, underGrid, deadTimes, 1),
                        scanStarts(searches.over.functor, overGrid, deadTimes, 1), starts);
    Searches &better = searches.under.bestRms <= searches.over.bestRms ? searches.under : searches.over;
    better.searchShifted();
    if (!better.best)
        return std::nullopt;
    return finishFit(better.functor, *better.best);
}

} // namespace identification
