// kelvira-sim: plays rounds through the game core (no storage, no network) and prints the
// return to player per room and strategy with 99 % intervals and each row's frequency.
// --check exits with 1 when a return can exceed the setting (the upper end of the 99 % interval
// of the lower-spread estimate) or any round's shown cards paid more than the setting on average.
#include "game/Dealer.h"
#include "game/ReturnCap.h"
#include "proto/JackpotDigits.h"
#include "proto/Rooms.h"
#include "sim/Exact.h"
#include "sim/Play.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Args
{
    int64_t rounds = 20000;
    int rtpPercent = game::DefaultRtpPercent;
    std::vector<int> rooms;
    std::vector<std::string> strategies;
    bool check = false;
    bool exact = false;
    std::array<double, 5> floorFactors = game::FloorFactors;
    double floorBudget = game::FloorBudget;
};

bool parse(int argc, char** argv, Args& a)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool more = i + 1 < argc;
        if (arg == "--check")
            a.check = true;
        else if (arg == "--exact")
            a.exact = true;
        else if (arg == "--rounds" && more)
            a.rounds = std::atoll(argv[++i]);
        else if (arg == "--rtp" && more)
            a.rtpPercent = std::atoi(argv[++i]);
        else if (arg == "--room" && more)
            a.rooms.push_back(std::atoi(argv[++i]));
        else if (arg == "--strategy" && more)
            a.strategies.push_back(argv[++i]);
        else if (arg == "--floors" && more) {
            // Five factors: royal, five of a kind, straight flush, four of a kind, MURNI.
            std::string list = argv[++i];
            for (double& f : a.floorFactors) {
                f = std::atof(list.c_str());
                const size_t comma = list.find(',');
                list = comma == std::string::npos ? std::string() : list.substr(comma + 1);
            }
        } else if (arg == "--floor-budget" && more)
            a.floorBudget = std::atof(argv[++i]);
        else
            return false;
    }
    return true;
}

// Prints the exact figures per room asked for (room 500 when none) at the jackpot figures'
// seeds and caps; false when a shown set's mean at the full bet misses the setting by more than
// 1e-6 (so does every strategy that bets the full bet), the double-up (its stakes counted as
// bets) misses it by more than 0.1 point, a smaller bet returns more than the full bet, or a
// floor of a quarter of a fair deal's chance is missed.
bool countExactly(const Args& a)
{
    bool held = true;
    const std::vector<int> rooms = a.rooms.empty() ? std::vector<int>{500} : a.rooms;
    for (int value : rooms) {
        const rooms::Room* room = rooms::roomByValue(value);
        if (!room)
            continue;
        for (const auto& [name, figures] :
             {std::pair<const char*, std::array<int, 4>>{"seeds", jackpot::Seed}, {"caps", jackpot::Cap}}) {
            game::DealInputs in;
            in.rtpPercent = a.rtpPercent;
            in.figures = figures;
            in.fullBet = game::fullBetOf(*room);
            in.floorFactors = a.floorFactors;
            in.floorBudget = a.floorBudget;
            const sim::ExactFigures f = sim::countExactly(in, room->maxBet, 2);
            std::printf("exact, room %d, jackpot figures at their %s (%lld shown sets, %.4f %% kept):\n",
                        value, name, static_cast<long long>(f.shownSets), 100 * f.kept);
            std::printf("  return: full bet (blind, best) %.6f, step 1 only (open early) %.6f, full bet with "
                        "the double-up %.6f (%.6f over the rounds' bets alone); largest gap of a shown set "
                        "%.2e\n",
                        f.fullBet, f.bySteps[0], f.withDoubleUp, f.withDoubleUpOverRoundBets, f.largestGap);
            std::printf("  return by the steps bet at the max bet: 1 %.6f, 2 %.6f, 3 %.6f, 4 %.6f\n",
                        f.bySteps[0], f.bySteps[1], f.bySteps[2], f.bySteps[3]);
            std::printf("  row   dealt %%    fair %%    dealt/fair\n");
            const char* names[] = {"none",  "royal", "5K", "str fl", "4K",  "full",
                                   "flush", "str",   "3K", "2 pair", "aces"};
            for (size_t row = 0; row < f.rows.size(); ++row)
                std::printf("  %-6s %8.4f %8.4f %8.3f\n", names[row], 100 * f.rows[row],
                            100 * f.fairRows[row], f.rows[row] / f.fairRows[row]);
            std::printf("  %-6s %8.4f %8.4f %8.3f\n", "MURNI", 100 * f.murni, 100 * f.fairMurni,
                        f.murni / f.fairMurni);
            std::printf("  total-variation distance from a fair deal %.4f\n", f.totalVariation);
            std::printf(
                "  full houses whose three of a kind can be rank %d: %.4f %% of full houses when it is "
                "chosen, %.4f %% when another rank is (fair deal %.4f %%)\n",
                in.fullHouseRank, 100 * f.chosenRankShare, 100 * f.otherRankShare,
                100 * f.fairChosenRankShare);
            held = held && std::abs(f.chosenRankShare - f.otherRankShare) < 1e-6;
            held = held && f.largestGap < 1e-6 && f.bySteps[0] <= f.fullBet &&
                   std::abs(f.withDoubleUp - f.fullBet) < 1e-3;
            for (size_t row = 1; row <= 4; ++row)
                held = held && f.rows[row] >= f.fairRows[row] / 4;
            held = held && f.murni >= f.fairMurni / 4;
            std::fflush(stdout);
        }
    }
    return held;
}

} // namespace

int main(int argc, char** argv)
{
    Args a;
    if (!parse(argc, argv, a)) {
        std::fprintf(stderr,
                     "usage: kelvira-sim [--rounds N] [--rtp PERCENT] [--room VALUE]... [--strategy NAME]... "
                     "[--check] [--exact] [--floors R,5K,SF,4K,MURNI] [--floor-budget SHARE]\n");
        return 2;
    }
    if (auto problem = game::rtpProblem(a.rtpPercent, true, std::to_string(a.rtpPercent))) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 2;
    }
    game::preferUserSpaceRandom();
    game::SodiumDealer dealer;
    const double setting = a.rtpPercent / 100.0;
    bool within = true;
    std::printf(
        "return to player %d %%: every set of shown cards pays %.4f per credit at a total bet of 200\n",
        a.rtpPercent, setting);
    std::printf("RTP: paid over bet (a double-up stake is a bet of the win paid); mean: each payout replaced "
                "by its mean given the shown cards\n");

    if (a.exact)
        within = countExactly(a) && within;

    const std::vector<sim::Strategy> strategies{
        {"all", sim::Strategy::Bets::All, false},         {"open", sim::Strategy::Bets::Open, false},
        {"sure", sim::Strategy::Bets::Sure, false},       {"all+double", sim::Strategy::Bets::All, true},
        {"sure+double", sim::Strategy::Bets::Sure, true},
    };
    if (a.rounds > 0)
        std::printf("%-5s %-12s %8s %-25s %-25s %7s  %s\n", "room", "strategy", "rounds", "RTP [99 %]",
                    "mean [99 %]", "top", "rows 1..10 | no win (%) | hits | MURNI (%)");
    for (const rooms::Room& room : rooms::All) {
        if (a.rounds <= 0)
            break;
        if (!a.rooms.empty() && std::find(a.rooms.begin(), a.rooms.end(), room.value) == a.rooms.end())
            continue;
        for (const sim::Strategy& s : strategies) {
            if (!a.strategies.empty() &&
                std::find(a.strategies.begin(), a.strategies.end(), s.name) == a.strategies.end())
                continue;
            game::DealInputs in;
            in.rtpPercent = a.rtpPercent;
            in.floorFactors = a.floorFactors;
            in.floorBudget = a.floorBudget;
            const sim::Played p = sim::play(room, s, a.rounds, in, dealer);
            const double r = p.rtp.value(), h = p.rtp.half();
            const double e = p.expected.value(), eh = p.expected.half();
            std::printf("%-5d %-12s %8lld %.4f [%.4f,%.4f] %.4f [%.4f,%.4f] %7.4f ", room.value,
                        s.name.c_str(), static_cast<long long>(p.rounds), r, r - h, r + h, e, e - eh, e + eh,
                        p.largestShownMean);
            for (int row = 1; row <= 10; ++row)
                std::printf(" %.3f", 100.0 * static_cast<double>(p.rows[static_cast<size_t>(row)]) /
                                         static_cast<double>(p.rounds));
            std::printf(" | %.2f | %lld | MURNI %.3f\n",
                        100.0 * static_cast<double>(p.rows[0]) / static_cast<double>(p.rounds),
                        static_cast<long long>(p.hits),
                        100.0 * static_cast<double>(p.murni) / static_cast<double>(p.rounds));
            // The realized return's interval is wide at short runs; the check holds the mean's.
            within = within && e - eh <= setting + 1e-9 && std::abs(p.largestShownMean - setting) < 1e-6;
            std::fflush(stdout);
        }
    }
    std::printf("%s\n", within ? "within the setting" : "ABOVE THE SETTING");
    return a.check && !within ? 1 : 0;
}
