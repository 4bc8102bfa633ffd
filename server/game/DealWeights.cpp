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

// The floor factor of a class of rows 1 to 4.
double factorOf(const DealInputs& in, size_t cls)
{
    return (cls & 2) ? in.floorFactors[4] : in.floorFactors[cls / 4 - 1];
}

} // namespace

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
    double topCost = 0, topMass = 0, lowest = std::numeric_limits<double>::infinity(), highest = 0;
    for (size_t c = 0; c < N; ++c) {
        fair[c] = n[c] / total;
        if (!n[c])
            continue;
        lowest = std::min(lowest, pay.paid[c]);
        highest = std::max(highest, pay.paid[c]);
        if (topClass(c)) {
            topCost += factorOf(in, c) * fair[c] * pay.paid[c];
            topMass += factorOf(in, c) * fair[c];
        }
    }
    // The floors never take all the chance either.
    const double f = topCost > 0 ? std::min({1.0, in.floorBudget * r / topCost, 0.9 / topMass}) : 0;
    const double rest = 1 - f * topMass;
    const double target = (r - f * topCost) / rest;

    // The tilted part's mean for theta, in proportions that never overflow.
    std::array<double, N> q{};
    const auto meanAt = [&](double theta) {
        double top = -std::numeric_limits<double>::infinity();
        for (size_t c = 0; c < N; ++c)
            if (n[c])
                top = std::max(top, -theta * pay.shape[c]);
        double sum = 0, paid = 0;
        for (size_t c = 0; c < N; ++c) {
            q[c] = n[c] ? fair[c] * std::exp(-theta * pay.shape[c] - top) : 0;
            sum += q[c];
            paid += q[c] * pay.paid[c];
        }
        for (double& x : q)
            x /= sum;
        return paid / sum;
    };
    double lo = -1, hi = 1;
    w.exact = target >= lowest && target <= highest;
    while (meanAt(lo) < target && lo > -64)
        lo *= 2;
    while (meanAt(hi) > target && hi < 64)
        hi *= 2;
    for (int i = 0; i < 200 && hi - lo > 1e-13; ++i) {
        const double mid = (lo + hi) / 2;
        (meanAt(mid) > target ? lo : hi) = mid;
    }
    w.theta = (lo + hi) / 2;
    meanAt(w.theta);
    w.floorScale = f;

    // Chance per completion, then integers on a scale of 2^40 for the likeliest.
    std::array<double, N> each{};
    double most = 0;
    for (size_t c = 0; c < N; ++c) {
        if (!n[c])
            continue;
        const double chance = (topClass(c) ? f * factorOf(in, c) * fair[c] : 0) + rest * q[c];
        each[c] = chance / n[c];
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
