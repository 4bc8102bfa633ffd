// The balance's ceiling (the client's signed 32-bit figure): credit taken off the table, or
// going back after hanging, moves what fits; the rest stays on the table, never stuck.
#include "GameFixture.h"

#include "store/Accounts.h"
#include "store/Tables.h"

namespace servertest {
namespace {

constexpr int64_t Max = store::MaxBalance;

class CeilingTest : public GameTest
{
  protected:
    // A player at a table with 100 table credits on it and `room` coins left below the
    // ceiling on the balance.
    game::SessionId nearTheCeiling(const std::string& name, int table, int64_t room)
    {
        const game::SessionId s = seated(name, table, Max);
        const int64_t onTable = credit(name);
        if (onTable > room)
            store::deposit(*db_, name, onTable - room, now_);
        EXPECT_EQ(balance(name), Max - std::min(onTable, room));
        return s;
    }
};

TEST_F(CeilingTest, TakingCreditOffMovesWhatFitsAndSaysTheRestStays)
{
    const struct
    {
        int table;        // room 10 (one coin a credit) or room 500 (ten)
        int64_t room;     // coins the balance may still take
        int64_t moved;    // coins that go to the balance
        const char* left; // the "w" answer's credit, in table credits
    } rows[] = {
        {481, 40, 40, "60"}, {481, 0, 0, "100"}, {481, 100, 100, "0"},
        {1, 45, 40, "96"},   {1, 9, 0, "100"},   {1, 5000, 1000, "0"},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.table) + " " + std::to_string(r.room));
        const std::string name = "pemain" + std::to_string(++n);
        const game::SessionId s = nearTheCeiling(name, r.table + n, r.room);
        const int64_t before = balance(name);
        const std::vector<std::string> got = send(s, "w:10");
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0], "w:" + std::to_string(before + r.moved) + ";" + r.left);
        const bool rest = std::string(r.left) != "0";
        ASSERT_EQ(got.size(), rest ? 2u : 1u);
        if (rest) {
            EXPECT_EQ(fields(got[1])[0], "u"); // the player is told why credit stays
        }
        EXPECT_EQ(balance(name), before + r.moved);
    }
    expectMoneyAddsUp();
}

TEST_F(CeilingTest, HungCreditGoesBackAsFarAsItFitsAndTheRestWaitsAWholePeriod)
{
    const game::SessionId s = nearTheCeiling("ani", 481, 30);
    game_->closed(s);
    now_ += settings_.hangSeconds + 1;
    game_->tick();
    EXPECT_EQ(balance("ani"), Max);
    EXPECT_EQ(credit("ani"), 70);
    const auto seat = store::seatOf(*db_, store::findAccount(*db_, "ani")->id);
    ASSERT_TRUE(seat && seat->hungSince);
    EXPECT_EQ(*seat->hungSince, now_); // hung again from now, not retried at every tick
    now_ += 60;
    game_->tick();
    EXPECT_EQ(ledgerCount("HANG_RETURN"), 1);
    // The player comes back to the rest on the table.
    const game::SessionId again = login("ani");
    const auto i = fields(transport_.sent[again].front());
    EXPECT_EQ(i[1] + ";" + i[2], "4;70");
    expectMoneyAddsUp();
}

} // namespace
} // namespace servertest
