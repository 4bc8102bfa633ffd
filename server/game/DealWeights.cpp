#include "game/DealWeights.h"

#include "game/Payout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr size_t N = Completions::Classes;

bool topClass(size_t cls)
{
    const size_t row = cls / 4;
    return row >= 1 && row <= 4;
}

bool fullHouseClass(size_t cls)
{
    return cls / 4 == hand::FullHouse;
}

// Tilts the chance of the classes in `among` (fair chance times exp(-theta * shape)) so that
// their mean of `paid` is target; writes the chances (summing to 1 over them) into q and
// returns theta.
double tilt(const std::array<uint32_t, N>& n, const std::array<double, N>& fair,
            const std::array<double, N>& shape, const std::array<double, N>& paid,
            const std::array<bool, N>& among, double target, std::array<double, N>& q)
{
    // The classes taking part; the others keep no chance (adding their zeros would change no
    // sum).
    std::array<size_t, N> active{};
    size_t k = 0;
    for (size_t c = 0; c < N; ++c)
        if (n[c] && among[c])
            active[k++] = c;
    // The mean for theta, in proportions that never overflow; q is written (and made to sum to
    // 1) only once theta is found.
    const auto meanAt = [&](double theta, bool write) {
        double top = -std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < k; ++i)
            top = std::max(top, -theta * shape[active[i]]);
        double sum = 0, mean = 0;
        std::array<double, N> e;
        for (size_t i = 0; i < k; ++i) {
            const size_t c = active[i];
            e[i] = fair[c] * std::exp(-theta * shape[c] - top);
            sum += e[i];
            mean += e[i] * paid[c];
        }
        if (write) {
            q.fill(0);
            for (size_t i = 0; i < k; ++i)
                q[active[i]] = sum > 0 ? e[i] / sum : e[i];
        }
        if (sum <= 0)
            return 0.0;
        return mean / sum;
    };
    double lo = -1, hi = 1;
    while (meanAt(lo, false) < target && lo > -64)
        lo *= 2;
    while (meanAt(hi, false) > target && hi < 64)
        hi *= 2;
    for (int i = 0; i < 200 && hi - lo > 1e-13; ++i) {
        const double mid = (lo + hi) / 2;
        (meanAt(mid, false) > target ? lo : hi) = mid;
    }
    const double theta = (lo + hi) / 2;
    meanAt(theta, true);
    return theta;
}

bool reachable(const std::array<uint32_t, N>& n, const std::array<double, N>& paid,
               const std::array<bool, N>& among, double target)
{
    double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
    for (size_t c = 0; c < N; ++c)
        if (n[c] && among[c]) {
            lowest = std::min(lowest, paid[c]);
            highest = std::max(highest, paid[c]);
        }
    return target >= lowest && target <= highest;
}

// The floor factor of a class of rows 1 to 4.
double factorOf(const DealInputs& in, size_t cls)
{
    return (cls & 2) ? in.floorFactors[4] : in.floorFactors[cls / 4 - 1];
}

// The payout per credit of each class at the room's largest total bet, with and without the
// full-house bonus.
struct ClassPayouts
{
    std::array<double, N> paid{};
    std::array<double, N> shape{};
};

ClassPayouts classPayouts(const Completions& all, const DealInputs& in)
{
    ClassPayouts p;
    const int fullBet = std::max(in.fullBet, 1);
    const PayBasis basis{fullBet, in.fullHouseRank, in.figures};
    for (size_t cls = 0; cls < N; ++cls) {
        if (all.counts()[cls] == 0)
            continue;
        hand::BestHand best;
        best.row = static_cast<hand::Row>(cls / 4);
        best.murni = (cls & 2) != 0;
        p.shape[cls] = expectedPayout(best, basis) / fullBet;
        best.fullHouseRanks = (cls & 1) ? static_cast<uint16_t>(1u << (in.fullHouseRank - 1)) : 0;
        p.paid[cls] = expectedPayout(best, basis) / fullBet;
    }
    return p;
}

} // namespace

DealWeights dealWeights(const Completions& all, const DealInputs& in)
{
    DealWeights w;
    const auto& n = all.counts();
    const ClassPayouts pay = classPayouts(all, in);
    const double r = in.rtpPercent / 100.0;
    double total = 0;
    for (uint32_t c : n)
        total += c;
    if (total <= 0)
        return w;

    std::array<double, N> fair{};
    double topCost = 0, topMass = 0;
    for (size_t c = 0; c < N; ++c) {
        fair[c] = n[c] / total;
        if (!n[c])
            continue;
        if (topClass(c)) {
            topCost += factorOf(in, c) * fair[c] * pay.paid[c];
            topMass += factorOf(in, c) * fair[c];
        }
    }
    // The floors never take all the chance either.
    const double f = topCost > 0 ? std::min({1.0, in.floorBudget * r / topCost, 0.9 / topMass}) : 0;
    const double rest = 1 - f * topMass;

    // 1. Without the full-house bonus (whatever rank is chosen): the floors and the tilt of
    // everything; this fixes the chance of every full house.
    const std::array<bool, N> everything = [] {
        std::array<bool, N> a;
        a.fill(true);
        return a;
    }();
    std::array<double, N> chance{};
    const double floorPaid = f * topCost;
    tilt(n, fair, pay.shape, pay.shape, everything, (r - floorPaid) / rest, chance);
    for (size_t c = 0; c < N; ++c)
        chance[c] = (topClass(c) ? f * factorOf(in, c) * fair[c] : 0) + rest * chance[c];
    // 2. The full houses keep that chance, every one alike whatever its rank, so choosing a rank
    // changes nothing in how often any rank's full house comes. The rest of the chance is tilted
    // again over the other classes so that the whole, the bonus of the rank chosen included,
    // pays R.
    std::array<bool, N> others{};
    double houses = 0, housesPaid = 0;
    for (size_t c = 0; c < N; ++c) {
        others[c] = !fullHouseClass(c);
        if (!others[c]) {
            houses += chance[c];
            housesPaid += chance[c] * pay.paid[c];
        }
    }
    const double left = rest - houses;
    const double target = (r - floorPaid - housesPaid) / left;
    std::array<double, N> q{};
    w.theta = tilt(n, fair, pay.shape, pay.paid, others, target, q);
    w.exact = left > 0 && reachable(n, pay.paid, others, target);
    for (size_t c = 0; c < N; ++c)
        if (others[c])
            chance[c] = (topClass(c) ? f * factorOf(in, c) * fair[c] : 0) + left * q[c];
    w.floorScale = f;

    // Chance per completion, then integers on a scale of 2^40 for the likeliest.
    std::array<double, N> each{};
    double most = 0;
    for (size_t c = 0; c < N; ++c) {
        if (!n[c])
            continue;
        each[c] = chance[c] / n[c];
        most = std::max(most, each[c]);
    }
    double weightSum = 0, paidSum = 0;
    for (size_t c = 0; c < N; ++c) {
        w.perCompletion[c] =
            most > 0 ? static_cast<uint64_t>(std::llround(each[c] / most * 1099511627776.0)) : 0;
        weightSum += static_cast<double>(w.perCompletion[c]) * n[c];
        paidSum += static_cast<double>(w.perCompletion[c]) * n[c] * pay.paid[c];
    }
    w.mean = weightSum > 0 ? paidSum / weightSum : 0;
    w.exact = w.exact && std::abs(w.mean - r) < 1e-9;
    return w;
}

double meanAtBet(const Completions& all, const DealWeights& w, const DealInputs& in, int totalBet)
{
    if (totalBet <= 0)
        return 0;
    const PayBasis basis{totalBet, in.fullHouseRank, in.figures};
    double weightSum = 0, paidSum = 0;
    for (size_t cls = 0; cls < N; ++cls) {
        const double share = static_cast<double>(w.perCompletion[cls]) * all.counts()[cls];
        if (share <= 0)
            continue;
        hand::BestHand best;
        best.row = static_cast<hand::Row>(cls / 4);
        best.murni = (cls & 2) != 0;
        best.fullHouseRanks = (cls & 1) ? static_cast<uint16_t>(1u << (in.fullHouseRank - 1)) : 0;
        weightSum += share;
        paidSum += share * expectedPayout(best, basis) / totalBet;
    }
    return weightSum > 0 ? paidSum / weightSum : 0;
}

} // namespace game
