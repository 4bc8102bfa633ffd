// The money rules of a result, the jackpot figures and the special-hand words, without a game.
#include "CardText.h"
#include "game/Jackpot.h"
#include "game/Marks.h"
#include "game/Payout.h"
#include "hand/BestHand.h"

#include <gtest/gtest.h>

namespace {

TEST(Payout, RowsBonusesAndHits)
{
    const struct
    {
        const char* cards;
        int total, fullHouseRank, hit, prize;
        int win, maxBonus, fullHouseBonus, hitRow;
        bool murni;
    } rows[] = {
        // royal in the first five at a full bet: double win, prize, bonus
        {"As Ks Qs Js Ts 2h 3d", 200, 1, 0, 20000, 400 * 200 * 2, 2000, 0, 0, true},
        // royal completed later: no doubling
        {"As 2h Ks 3d Qs Js Ts", 40, 1, 0, 4000, 400 * 40, 0, 0, 0, false},
        // four of a kind at a full bet: the smaller bonus
        {"Kd Kh Ks Kc 5d 2c 9s", 200, 1, 0, 500, 50 * 200 * 2, 1000, 0, 0, true},
        // full house of queens with queens chosen: the bonus; with sevens chosen: none
        {"Qd Qh 7c 7s Qs 2d 3c", 40, 12, 0, 0, 7 * 40, 0, 400, 0, false},
        {"Qd Qh 7c 7s Qs 2d 3c", 40, 7, 0, 0, 7 * 40, 0, 0, 0, false},
        // a jackpot hit on a flush pays both rows and nothing else
        {"2h 9h Jh 4h 6h Ac Ad", 100, 1, 3, 0, (100 + 5) * 100, 0, 0, 3, false},
        // a hit is never made of a jackpot row: the prize stands
        {"Kd Kh Ks Kc 5d 2c 9s", 40, 1, 2, 100, 50 * 40 * 2, 0, 0, 0, true},
        // no win pays nothing, hit or not
        {"9c 9d 4h 4s Kc 2d 8h", 40, 1, 1, 0, 0, 0, 0, 0, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.cards);
        const auto best = hand::bestHand(cardtext::cards<7>(r.cards));
        const game::Payout p =
            game::payoutOf(best, r.total, r.fullHouseRank, r.hit, best.row <= 4 ? r.prize : 0);
        EXPECT_EQ(p.win, r.win);
        EXPECT_EQ(p.maxBetBonus, r.maxBonus);
        EXPECT_EQ(p.fullHouseBonus, r.fullHouseBonus);
        EXPECT_EQ(p.hitRow, r.hitRow);
        EXPECT_EQ(p.murni, r.murni);
        EXPECT_EQ(p.total(), r.win + r.maxBonus + r.fullHouseBonus + (p.prize));
    }
}

TEST(Jackpot, BetsFeedTheFiguresWithCarriesAndCaps)
{
    game::JackpotFigures j{{20000, 5000, 2000, 500}, 0, 0};
    game::feed(j, 19);
    EXPECT_EQ(j.figure[0], 20000);
    game::feed(j, 1);
    EXPECT_EQ(j.figure[0], 20001); // the 20th credit
    for (int i = 0; i < 5; ++i)
        game::feed(j, 10);
    EXPECT_EQ(j.figure[1], 5001); // 70 credits so far: one per 50, 20 carried
    EXPECT_EQ(j.carryOther, 20);
    j.figure = {32760, 6239, 6239, 6239};
    game::feed(j, 200);
    EXPECT_EQ(j.figure[0], 32767);
    EXPECT_EQ(j.figure[3], 6240);
    EXPECT_EQ(game::prizeFor(j, 1, 100), 32767 * 100 / 200);
    game::paidOut(j, 1);
    EXPECT_EQ(j.figure[0], 20000);
}

TEST(Marks, CodesKindsAndAnnouncements)
{
    const struct
    {
        game::SpecialKind kind;
        char mark;
        const char* code;
        const char* words; // what the client's song rules look for
    } rows[] = {
        {{1, false, false, false}, 'B', "RF1", " ROYAL FLUSH "},
        {{1, false, false, true}, 'E', "RFf", " ROYAL FLUSH "},
        {{2, true, false, false}, 'V', "NJ5K1", " 5K MURNI "},
        {{3, false, true, false}, 'j', "jSF1", " JP STR FLUSH "},
        {{4, true, false, true}, 'a', "NJ4Kf", " 4K MURNI"},
        {{4, false, true, true}, 'q', "j4Kf", " JP 4K "},
        {{4, false, false, false}, 'N', "4K1", " 4K "},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(game::markCode(r.kind), r.mark);
        EXPECT_EQ(game::kindCode(r.kind), r.code);
        std::string text = game::announcement(r.kind, "budi", 7);
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_NE(text.find(r.words), std::string::npos) << text;
        EXPECT_EQ(text.find(';'), std::string::npos);
    }
    std::string marks;
    for (char c : std::string("BCDEFGHIJKLM"))
        marks = game::pushMark(marks, c);
    EXPECT_EQ(marks, "MLKJIHGFED");
}

} // namespace
