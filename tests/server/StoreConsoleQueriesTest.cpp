// What the console's overview pages read (store/ConsoleQueries), on whichever engine the run uses.
#include "proto/Rooms.h"
#include "store/Accounts.h"
#include "store/ConsoleQueries.h"
#include "store/Db.h"
#include "store/Ledger.h"
#include "store/Schema.h"
#include "store/Tables.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace servertest {
namespace {

// Checks the console's read queries against rows written through the ordinary store functions, so
// the expected figures follow from real seats, credits and deposits. Each test starts from a
// freshly migrated database, adds accounts with player(), and where needed moves part of a balance
// to a table with seat(). It then compares what the queries return with totals worked out by hand,
// the room list or the table state loaded directly.
class StoreConsoleQueries : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db_ = std::make_unique<store::Db>(database_.address());
        store::migrate(*db_);
    }

    store::Account player(const char* name, int64_t balance)
    {
        return store::addUser(*db_, name, "rahasia1", balance, Fast, 100);
    }

    // Seats the player at the table with credit moved in from the balance.
    void seat(const store::Account& a, int64_t tableNo, int64_t credit)
    {
        store::takeSeat(*db_, tableNo, a.id, 200);
        // The same amount leaves the balance and enters the credit: 300 from a balance of 1000
        // leaves 700 beside a credit of 300.
        store::apply(*db_, {a.id, "CREDIT_IN", -credit, credit, 0, tableNo}, 300);
    }

    static constexpr store::PwhashLimits Fast{1, 8192};
    QTemporaryDir dir_;
    // Declared after dir_, whose path it takes, and before db_, so the connection closes before
    // the database and its folder go.
    TestDatabase database_{dir_.filePath("c.db").toStdString()};
    std::unique_ptr<store::Db> db_;
};

TEST_F(StoreConsoleQueries, FiguresAndSeatsAddUpPerRoom)
{
    EXPECT_EQ(store::playerCount(*db_), 0);
    // With no accounts the total must come out as 0, though a plain SQL SUM over no rows gives
    // NULL.
    EXPECT_EQ(store::balanceTotal(*db_), 0);
    EXPECT_TRUE(store::seatsPerRoom(*db_).empty());
    const rooms::Room& big = rooms::All.front();
    const rooms::Room& small = rooms::All.back();
    const store::Account ani = player("ani", 1000), budi = player("budi", 500), citra = player("citra", 70);
    seat(ani, big.firstTable, 300);
    seat(budi, big.firstTable + 1, 200);
    seat(citra, small.firstTable, 20);

    EXPECT_EQ(store::playerCount(*db_), 3);
    // Opening balances 1000 + 500 + 70, less the 300 + 200 + 20 moved to the tables: credit in
    // play is not counted.
    EXPECT_EQ(store::balanceTotal(*db_), 1570 - 520);
    const std::vector<store::RoomSeats> rooms = store::seatsPerRoom(*db_);
    // Rooms where nobody sits give no row.
    ASSERT_EQ(rooms.size(), 2u);
    // The expected order comes from the room values, so the test does not depend on how rooms::All
    // is sorted.
    const auto& [low, high] = std::minmax(big.value, small.value);
    EXPECT_EQ(rooms[0].room, low); // by room
    EXPECT_EQ(rooms[1].room, high);
    const store::RoomSeats& bigSeats = rooms[0].room == big.value ? rooms[0] : rooms[1];
    EXPECT_EQ(bigSeats.seats, 2);
    EXPECT_EQ(bigSeats.credit, 500);
}

TEST_F(StoreConsoleQueries, TablesShowTheirPlayerAndState)
{
    const rooms::Room& room = rooms::All.front();
    const store::Account ani = player("ani", 1000);
    seat(ani, room.firstTable + 1, 100);
    // A different table from the occupied one, so a mix-up of occupant and closed state would
    // show.
    store::setTableClosed(*db_, room.firstTable + 2, true);

    const std::vector<store::TableOverview> tables = store::tableOverview(*db_);
    size_t total = 0;
    // Both ends of a room's range count: tables 1 to 50 would add 50.
    for (const rooms::Room& r : rooms::All)
        total += static_cast<size_t>(r.lastTable - r.firstTable + 1);
    ASSERT_EQ(tables.size(), total) << "every table once, seated or not";
    // Strictly rising numbers also rule out a table listed twice.
    for (size_t i = 1; i < tables.size(); ++i)
        EXPECT_LT(tables[i - 1].tableNo, tables[i].tableNo);
    for (const store::TableOverview& t : tables) {
        EXPECT_EQ(t.room, rooms::roomOfTable(t.tableNo)->value) << t.tableNo;
        EXPECT_EQ(t.occupant, t.tableNo == room.firstTable + 1 ? "ani" : "") << t.tableNo;
        EXPECT_EQ(t.closed, t.tableNo == room.firstTable + 2) << t.tableNo;
        const std::optional<store::TableState> stored = store::loadTable(*db_, t.tableNo);
        ASSERT_TRUE(stored);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(t.jackpot[k], stored->jackpot[k]);
    }
}

TEST_F(StoreConsoleQueries, PlayerSearchTakesThePartLiterally)
{
    // Added out of name order, so results in insertion order would fail.
    for (const char* name : {"dani", "ani", "budi", "rania"})
        player(name, 10);
    const struct
    {
        const char* part;
        int limit;
        // Compared in order; the limit of 2 must drop "rania", the last by name.
        std::vector<std::string> found;
    } cases[] = {
        {"an", 50, {"ani", "dani", "rania"}}, // by name
        {"an", 2, {"ani", "dani"}},
        {"", 50, {"ani", "budi", "dani", "rania"}},
        {"%", 50, {}},
        {"_", 50, {}},
        {"a\\", 50, {}},
        {"zz", 50, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const store::PlayerFound& p : store::findPlayers(*db_, c.part, c.limit))
            names.push_back(p.name);
        EXPECT_EQ(names, c.found) << c.part << " limit " << c.limit;
    }
    const std::vector<store::PlayerFound> budi = store::findPlayers(*db_, "budi", 50);
    ASSERT_EQ(budi.size(), 1u);
    EXPECT_EQ(budi[0].balance, 10);
    EXPECT_EQ(budi[0].bonus, 0);
}

TEST_F(StoreConsoleQueries, LatestLedgerRowsAreThePlayersNewestFirst)
{
    const rooms::Room& room = rooms::All.front();
    const store::Account ani = player("ani", 1000), budi = player("budi", 500);
    seat(ani, room.firstTable, 300);
    // ani still holds the values from before the seat; the 750 expected below is 1000 - 300 + 50,
    // so the deposit builds on the stored balance.
    store::deposit(*db_, ani, 50, 400);
    // Written last, so a query that ignored the player would return this row too.
    seat(budi, room.firstTable + 1, 100);

    const std::vector<store::LedgerRow> rows = store::latestLedgerRows(*db_, ani.id, 50);
    ASSERT_EQ(rows.size(), 3u) << "the opening deposit, the credit moved in and the deposit; none of budi's";
    EXPECT_EQ(rows[0].kind, "DEP");
    EXPECT_EQ(rows[0].at, 400);
    EXPECT_EQ(rows[0].dBalance, 50);
    EXPECT_EQ(rows[0].balance, 750);
    EXPECT_EQ(rows[0].tableNo, 0) << "off the tables";
    EXPECT_EQ(rows[1].kind, "CREDIT_IN");
    EXPECT_EQ(rows[1].dBalance, -300);
    EXPECT_EQ(rows[1].dCredit, 300);
    EXPECT_EQ(rows[1].credit, 300);
    EXPECT_EQ(rows[1].tableNo, room.firstTable);
    EXPECT_EQ(rows[2].balance, 1000);
    EXPECT_GT(rows[0].id, rows[1].id);

    // The limit must cut off the older rows, not the newer ones.
    const std::vector<store::LedgerRow> newest = store::latestLedgerRows(*db_, ani.id, 1);
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_EQ(newest[0].id, rows[0].id);
}

} // namespace
} // namespace servertest
