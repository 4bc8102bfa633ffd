// kelvira-sim: plays rounds through the game core (no storage, no network) and prints the
// return to player per room and strategy with 99 % intervals and each row's frequency.
// --check exits with 1 when a return can exceed the setting (the upper end of the 99 % interval
// of the lower-spread estimate) or any round's shown cards paid more than the setting on average.
#include "game/Dealer.h"
#include "game/ReturnCap.h"
#include "proto/Rooms.h"
#include "sim/Play.h"

#include <algorithm>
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
};

bool parse(int argc, char** argv, Args& a)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool more = i + 1 < argc;
        if (arg == "--check")
            a.check = true;
        else if (arg == "--rounds" && more)
            a.rounds = std::atoll(argv[++i]);
        else if (arg == "--rtp" && more)
            a.rtpPercent = std::atoi(argv[++i]);
        else if (arg == "--room" && more)
            a.rooms.push_back(std::atoi(argv[++i]));
        else if (arg == "--strategy" && more)
            a.strategies.push_back(argv[++i]);
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Args a;
    if (!parse(argc, argv, a)) {
        std::fprintf(stderr,
                     "usage: kelvira-sim [--rounds N] [--rtp PERCENT] [--room VALUE]... [--strategy NAME]... "
                     "[--check]\n");
        return 2;
    }
    if (auto problem = game::rtpProblem(a.rtpPercent, true, std::to_string(a.rtpPercent))) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 2;
    }
    game::preferUserSpaceRandom();
    game::SodiumDealer dealer;
    const double setting = a.rtpPercent / 100.0;
    const double cap = game::roundCap(a.rtpPercent);
    bool within = true;
    std::printf("return to player %d %%: cap on the shown cards' mean %.4f per credit bet\n", a.rtpPercent,
                cap);
    std::printf("RTP: paid over bet; mean: each payout replaced by its mean given the shown cards\n");

    const std::vector<sim::Strategy> strategies{
        {"all", sim::Strategy::Bets::All, false},         {"open", sim::Strategy::Bets::Open, false},
        {"sure", sim::Strategy::Bets::Sure, false},       {"all+double", sim::Strategy::Bets::All, true},
        {"sure+double", sim::Strategy::Bets::Sure, true},
    };
    if (a.rounds > 0)
        std::printf("%-5s %-12s %8s %-25s %-25s %7s  %s\n", "room", "strategy", "rounds", "RTP [99 %]",
                    "mean [99 %]", "top", "rows 1..10 | no win (%) | hits");
    for (const rooms::Room& room : rooms::All) {
        if (a.rounds <= 0)
            break;
        if (!a.rooms.empty() && std::find(a.rooms.begin(), a.rooms.end(), room.value) == a.rooms.end())
            continue;
        for (const sim::Strategy& s : strategies) {
            if (!a.strategies.empty() &&
                std::find(a.strategies.begin(), a.strategies.end(), s.name) == a.strategies.end())
                continue;
            const sim::Played p = sim::play(room, s, a.rounds, cap, dealer);
            const double r = p.rtp.value(), h = p.rtp.half();
            const double e = p.expected.value(), eh = p.expected.half();
            std::printf("%-5d %-12s %8lld %.4f [%.4f,%.4f] %.4f [%.4f,%.4f] %7.4f ", room.value,
                        s.name.c_str(), static_cast<long long>(p.rounds), r, r - h, r + h, e, e - eh, e + eh,
                        p.largestShownMean);
            for (int row = 1; row <= 10; ++row)
                std::printf(" %.3f", 100.0 * static_cast<double>(p.rows[static_cast<size_t>(row)]) /
                                         static_cast<double>(p.rounds));
            std::printf(" | %.2f | %lld\n",
                        100.0 * static_cast<double>(p.rows[0]) / static_cast<double>(p.rounds),
                        static_cast<long long>(p.hits));
            // The realized return's interval is wide at short runs; the check holds the mean's.
            within = within && e + eh <= setting && p.largestShownMean <= cap;
            std::fflush(stdout);
        }
    }
    std::printf("%s\n", within ? "within the setting" : "ABOVE THE SETTING");
    return a.check && !within ? 1 : 0;
}
