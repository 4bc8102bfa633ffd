// The operator's books: known rounds, guesses and bank moves played through the game core on
// two days of the operator's zone, then every figure of the takings and player reports, their
// CSV files read back by a parser, the report pages and the books worked out again from history.
#include "ConsoleFixture.h"

#include "console/BookSheets.h"
#include "store/Bank.h"
#include "store/BookReports.h"
#include "store/Books.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <map>

namespace {

using servertest::ConsoleTest;
using servertest::fields;

// RFC 4180 read back: quoted fields with doubled quotes, CRLF between records.
std::vector<QStringList> parseCsv(const QByteArray& bytes)
{
    // Walks the text once with a single flag: inside quotes, commas and line ends are part of the
    // field; outside they close it.
    const QString text = QString::fromUtf8(bytes);
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote has to be looked for before a closing one. In "say ""hi""" the first
            // quote of a pair would otherwise end the field; here one quote is kept and the second
            // skipped.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record << field;
            // Just the pair CR LF ends a record. A lone CR or LF outside quotes falls through to
            // the last branch and stays in the field.
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // The last field of a record has no comma after it, so it is added here.
            record << field;
            records.push_back(record);
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Text after the last line end would still be waiting in field or record. The records read so
    // far are returned even if this fails.
    EXPECT_TRUE(field.isEmpty() && record.isEmpty()) << "the file ends with a line end";
    return records;
}

// Records by their header: one map per row.
std::vector<std::map<QString, QString>> csvRows(const QByteArray& bytes)
{
    const std::vector<QStringList> records = parseCsv(bytes);
    std::vector<std::map<QString, QString>> rows;
    // Record 0 is the header. A file without any records skips the loop and gives no rows.
    for (size_t r = 1; r < records.size(); ++r) {
        EXPECT_EQ(records[r].size(), records[0].size());
        std::map<QString, QString> row;
        // Stops at the shorter of the two records. A column that is absent from a short row is
        // then missing from the map, and at() throws when a test asks for it.
        for (qsizetype i = 0; i < records[0].size() && i < records[r].size(); ++i)
            row[records[0][i]] = records[r][i];
        rows.push_back(row);
    }
    return rows;
}

// Runs the server on a clock the tests move by hand, in the operator's zone, and holds the two
// days of play that most checks below are worked out from.
class BooksTest : public ConsoleTest
{
  protected:
    // 2023-11-14 16:00 UTC, 23:00 in Jakarta (UTC+7): the second hour is the next day there.
    static constexpr int64_t Start = 1'699'977'600;

    BooksTest()
    {
        now_ = Start;
        settings_.timeZone = "Asia/Jakarta";
        // The console reads now_ through the lambda at each call, so a test that moves now_ moves
        // the console's time too. The zone is set before the console is made from the settings.
        console_ = std::make_unique<console::Console>(*db_, game_.get(), settings_, [this] { return now_; });
    }

    // Adds a player and fills in a mobile number and bank account. The number given for cici is
    // the one her transfer request repeats further down.
    int64_t registered(const std::string& name, int64_t balance, const std::string& mobile)
    {
        const int64_t id = addPlayer(name, balance);
        db_->query("UPDATE accounts SET mobile = ?, bank_account = '123456' WHERE id = ?")
            .bind(1, mobile)
            .bind(2, id)
            .run();
        return id;
    }

    // The two days: ani wins a round at room 10 and doubles the win, opens a losing round and
    // finishes it after midnight; then budi wins at room 500 (10 coins a credit) and loses the
    // win in the double-up; cici deposits, withdraws twice (one paid, one rejected) and sends ani
    // a transfer; ani's bonus credit is granted and moved.
    void playTwoDays()
    {
        const game::SessionId ani = seated("ani", 481, 1000); // 100 credit on the table
        // The cards for a deal are queued before the request that deals them, so these lines must
        // keep their order.
        dealer_.next("Ac 3d Ah 7s Kc 2d 8h");
        for (const char* step : {"n:1", "d:2", "d:3", "d:4"})
            ask(ani, step); // 40 bet, a pair of aces wins 40
        dealer_.next("8h");
        // Both deals of the double-up are queued before it starts. The guess b wins with 8h and
        // loses with 7c, as budi's turn shows.
        dealer_.next("2c 3c 4c 5c 6c 9d");
        ask(ani, "f:ani;481;d");
        EXPECT_EQ(fields(ask(ani, "g:ani;481;b"))[1], "w"); // 40 staked, 40 more won
        dealer_.next("2s 9h 3s 4d Jc 6s Kc");
        // This round is left open on purpose. Its first 10 is bet before midnight and the other
        // three steps after it, so its bets are split over two days while the round itself counts
        // on the day it ends.
        ask(ani, "n:1"); // the stake collected, 10 bet on a round that loses

        now_ += 3600; // 00:00 in Jakarta
        for (const char* step : {"d:2", "d:3", "d:4"})
            ask(ani, step);

        const game::SessionId budi = seated("budi", 1, 1'000'000);
        // Sitting down puts 100 credits on the table and each of these requests adds 100. One
        // round then takes 4 * 50 = 200 credits, which is 2,000 coins.
        ask(budi, "v:");
        ask(budi, "v:"); // 300 credits: four steps of 50
        dealer_.next("Ac 3d Ah 7s Kc 2d 8h");
        for (const char* step : {"n:1", "d:2", "d:3", "d:4"})
            ask(budi, step);
        dealer_.next("7c");
        dealer_.next("2c 3c 4c 5c 6c 9d");
        ask(budi, "f:budi;1;d");
        EXPECT_EQ(fields(ask(budi, "g:budi;1;b"))[1], "l");

        const int64_t cici = registered("cici", 0, "081222333444");
        store::recordDepositConfirmation(*db_, cici, 5000, now_);
        // The confirmation is approved by the number 1, so it must be the first one in the test's
        // database. A failed ASSERT in this method leaves just the method; the test that called it
        // goes on.
        ASSERT_TRUE(store::approveConfirmation(*db_, 1, now_));
        const game::SessionId c = login("cici");
        EXPECT_EQ(fields(ask(c, "p:3000;rahasia1"))[1], "1");
        EXPECT_EQ(fields(ask(c, "p:1000;rahasia1"))[1], "1");
        // Both withdrawals are open here. They are picked out by amount below, so the order of the
        // list does not matter.
        const std::vector<store::Withdrawal> pending = store::pendingWithdrawals(*db_);
        ASSERT_EQ(pending.size(), 2u);
        ASSERT_TRUE(
            store::payWithdrawal(*db_, pending[0].amount == 3000 ? pending[0].id : pending[1].id, now_));
        ASSERT_TRUE(
            store::rejectWithdrawal(*db_, pending[0].amount == 1000 ? pending[0].id : pending[1].id, now_));
        // At this point cici has 5000 - 3000 = 2000 coins, as the rejected 1000 has come back, and
        // 1500 after the transfer.
        EXPECT_EQ(fields(ask(c, "q:ani;500;rahasia1;081222333444"))[1], "1");
        const int64_t aniId = store::findAccount(*db_, "ani")->id;
        store::grantBonus(*db_, aniId, 700, now_);
        // Moving the bonus gives back the amount moved, here the whole grant of 700.
        EXPECT_EQ(store::moveBonus(*db_, aniId, now_), 700);
    }

    // The range covers both end days in full. The zone decides which hours belong to them, so the
    // same play can fall on other days under another name.
    store::DayRange days(const char* zone = "Asia/Jakarta")
    {
        return {QDate(2023, 11, 14), QDate(2023, 11, 15), store::zoneNamed(zone)};
    }
};

struct Expected
{
    QDate day;
    int room;
    // All in coins. The result is the house's: bets less wins, less what players won in the
    // double-up, plus what they lost there. For budi that is 2000 - 2000 - 0 + 2000 = 2000.
    int64_t table, rounds, bets, wins, stakes, guesses, gambleWon, gambleLost, result;
};

TEST_F(BooksTest, TakingsPerDayRoomAndTableToTheCoin)
{
    playTwoDays();
    const store::Takings t = store::takings(*db_, days());
    // Rooms from the highest value down within a day.
    const Expected expected[] = {
        {QDate(2023, 11, 14), 10, 481, 1, 50, 40, 40, 1, 40, 0, 50 - 40 - 40},
        {QDate(2023, 11, 15), 500, 1, 1, 2000, 2000, 2000, 1, 0, 2000, 2000},
        {QDate(2023, 11, 15), 10, 481, 1, 30, 0, 0, 0, 0, 0, 30},
    };
    // Stops the test here if the count differs, because the loop indexes t.tables by the expected
    // rows.
    ASSERT_EQ(t.tables.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const store::TakingsRow& r = t.tables[i];
        SCOPED_TRACE(r.day.toString().toStdString() + " table " + std::to_string(r.tableNo));
        EXPECT_EQ(r.day, e.day);
        EXPECT_EQ(r.room, e.room);
        EXPECT_EQ(r.tableNo, e.table);
        EXPECT_EQ(r.f.rounds, e.rounds);
        EXPECT_EQ(r.f.bets, e.bets);
        EXPECT_EQ(r.f.wins, e.wins);
        EXPECT_EQ(r.f.guessStakes(), e.stakes);
        EXPECT_EQ(r.f.guesses, e.guesses);
        EXPECT_EQ(r.f.gambleWon, e.gambleWon);
        EXPECT_EQ(r.f.gambleLost, e.gambleLost);
        EXPECT_EQ(r.f.result(), e.result);
    }
    const store::BookFigures& first = t.days.at(QDate(2023, 11, 14));
    EXPECT_EQ(first.deposits, 1000); // ani's opening balance
    const store::BookFigures& second = t.days.at(QDate(2023, 11, 15));
    // Opening balances are booked as deposits: budi's million, and the 5000 approved for cici.
    EXPECT_EQ(second.deposits, 1'000'000 + 5000);
    // A withdrawal counts when it is asked for, so the rejected 1000 is in this sum and appears
    // once more as returned.
    EXPECT_EQ(second.withdrawals, 4000);
    EXPECT_EQ(second.withdrawalsPaid, 3000);
    EXPECT_EQ(second.withdrawalsReturned, 1000);
    // One transfer is booked on both sides, in for ani and out for cici, so it cancels over the
    // whole house.
    EXPECT_EQ(second.transfersIn, 500);
    EXPECT_EQ(second.transfersOut, 500);
    EXPECT_EQ(second.bonusGranted, 700);
    EXPECT_EQ(second.bonusMoved, 700);
    EXPECT_EQ(t.total.result(), -30 + 2000 + 30);

    // The house's result is what the players' money lost, bank moves aside.
    store::Stmt held =
        db_->query("SELECT (SELECT sum(balance) FROM accounts) + (SELECT coalesce(sum(credit), 0) "
                   "FROM seats) + (SELECT coalesce(sum(stake), 0) FROM rounds)");
    // Players' money can lie in three places: the balance, the credit at a seat and a stake in a
    // round. The coalesce calls turn the NULL that sum gives for no rows into 0.
    ASSERT_TRUE(held.step());
    const store::BookFigures& all = t.total;
    // In numbers: 1,006,000 deposited - 4,000 + 1,000 + 700 = 1,003,700 should be held if nobody
    // had won or lost. The players hold 1,001,700, and the 2,000 between them is the house's
    // result.
    EXPECT_EQ(all.deposits - all.withdrawals + all.withdrawalsReturned + all.bonusMoved - held.integer(0),
              all.result());
}

TEST_F(BooksTest, DaysFollowTheOperatorsZone)
{
    playTwoDays();
    const struct
    {
        const char* zone;
        // The rounds end at 16:00 and 17:00 UTC. That is 23:00 and midnight in Jakarta but still
        // the same day in UTC and in New York, so all three fall on the 14th there.
        std::map<QDate, int64_t> rounds;
    } rows[] = {
        {"Asia/Jakarta", {{QDate(2023, 11, 14), 1}, {QDate(2023, 11, 15), 2}}},
        {"UTC", {{QDate(2023, 11, 14), 3}}},
        {"America/New_York", {{QDate(2023, 11, 14), 3}}},
    };
    for (const auto& r : rows) {
        const store::Takings t = store::takings(*db_, days(r.zone));
        std::map<QDate, int64_t> rounds;
        // A day can be listed for bank moves or bets alone; days without a finished round are left
        // out of the comparison.
        for (const auto& [day, f] : t.days)
            if (f.rounds)
                rounds[day] = f.rounds;
        EXPECT_EQ(rounds, r.rounds) << r.zone;
    }
    // One day alone holds only its hours.
    const store::Takings second =
        store::takings(*db_, {QDate(2023, 11, 15), QDate(2023, 11, 15), store::zoneNamed("Asia/Jakarta")});
    // With the same day at both ends the range is that one day: budi's 2000 and the 30 that ani
    // bet after midnight.
    EXPECT_EQ(second.total.rounds, 2);
    EXPECT_EQ(second.total.bets, 2030);
}

TEST_F(BooksTest, PlayersAndTheirDays)
{
    playTwoDays();
    std::map<std::string, store::PlayerRow> byName;
    for (const store::PlayerRow& p : store::playerResults(*db_, days()))
        byName[p.name] = p;
    // Checked before the lookups below, since operator[] on a missing name would quietly add an
    // empty row.
    ASSERT_EQ(byName.size(), 3u);
    const store::BookFigures& ani = byName["ani"].f;
    EXPECT_EQ(ani.bets, 80);
    EXPECT_EQ(ani.wins, 40);
    EXPECT_EQ(-ani.result(), 0); // 40 won, 40 more in the double-up, 80 bet
    EXPECT_EQ(ani.transfersIn, 500);
    // The last login is the time of each player's own login, so budi's lies an hour after ani's.
    EXPECT_EQ(byName["ani"].lastLogin, Start);
    const store::BookFigures& budi = byName["budi"].f;
    EXPECT_EQ(-budi.result(), -2000);
    EXPECT_EQ(byName["budi"].lastLogin, Start + 3600);
    const store::BookFigures& cici = byName["cici"].f;
    EXPECT_EQ(cici.deposits, 5000);
    // The net amount that left the account: 4000 asked for, 1000 returned.
    EXPECT_EQ(cici.withdrawals - cici.withdrawalsReturned, 3000);
    // A player with bank moves but no rounds is still listed.
    EXPECT_EQ(cici.rounds, 0);

    const auto aniDays = store::playerDays(*db_, byName["ani"].accountId, days());
    ASSERT_EQ(aniDays.size(), 2u);
    // The sign is turned to the player's side: -(50 - 40 - 40) = 30 on the first day and -30 on
    // the second, which add up to the 0 above.
    EXPECT_EQ(-aniDays.at(QDate(2023, 11, 14)).result(), 30);
    EXPECT_EQ(-aniDays.at(QDate(2023, 11, 15)).result(), -30);
}

// A range across a change of the clocks is read in two stretches of one offset each; every day
// of both comes back, on both engines.
TEST_F(BooksTest, DaysAcrossAChangeOfTheClocks)
{
    now_ = 1'699'099'200; // 2023-11-04 12:00 UTC, 08:00 in New York (UTC-4 until Nov 5)
    const game::SessionId s = seated("eka", 481, 1000);
    // Plays one full round that loses its four bets of 10. Two of them take 80 of the 100 credits
    // at the seat, so none need to be added.
    const auto round = [&] {
        dealer_.next("2s 9h 3s 4d Jc 6s Kc");
        for (const char* step : {"n:1", "d:2", "d:3", "d:4"})
            ask(s, step);
    };
    round();
    // Adds exactly 48 hours. As the clocks went back in between, local time moves from 08:00 to
    // 07:00, and the date must still come out as the 6th.
    now_ += 2 * 86400; // 2023-11-06 07:00 in New York (UTC-5)
    round();
    const store::DayRange range{QDate(2023, 11, 3), QDate(2023, 11, 7), store::zoneNamed("America/New_York")};
    const int64_t eka = store::findAccount(*db_, "eka")->id;
    // This name hides the fixture's days() for the rest of the test, which is why the range is
    // built by hand above.
    const auto days = store::playerDays(*db_, eka, range);
    std::map<QDate, int64_t> rounds;
    for (const auto& [day, f] : days)
        if (f.rounds)
            rounds[day] = f.rounds;
    EXPECT_EQ(rounds, (std::map<QDate, int64_t>{{QDate(2023, 11, 4), 1}, {QDate(2023, 11, 6), 1}}));
    const store::Takings t = store::takings(*db_, range);
    EXPECT_EQ(t.days.at(QDate(2023, 11, 6)).bets, 40);
    EXPECT_EQ(t.total.rounds, 2);
}

// Jackpot prizes, the max-bet and full-house bonuses and MURNI wins, in coins (ten a credit at
// room 500), as the rounds recorded them.
TEST_F(BooksTest, PrizesAndBonusesInCoins)
{
    // The balance has to cover 1,000 credits at ten coins each, 10,000 coins in all, and leaves
    // plenty over.
    const game::SessionId s = seated("dewa", 1, 10'000'000);
    for (int i = 0; i < 9; ++i)
        ask(s, "v:"); // 1,000 credits: full bets of 200
    // The first deal holds four aces, the second a full house of aces over kings.
    for (const char* deal : {"Ac Ad Ah As Kc 2d 8h", "Ac Ad Ah Kc Kd 2s 7h"}) {
        dealer_.next(deal);
        for (const char* step : {"n:1", "d:2", "d:3", "d:4"})
            ask(s, step);
    }
    store::Stmt r =
        db_->query("SELECT sum(prize), sum(max_bonus + fh_bonus), sum(CASE WHEN murni = 1 THEN win "
                   "ELSE 0 END), sum(payout), count(*) FROM rounds WHERE finished_at IS NOT NULL");
    // The rounds keep prizes, bonuses and wins in credits, so those sums are multiplied by ten
    // below. The payout is in coins already and is compared as it is.
    ASSERT_TRUE(r.step());
    const store::Takings t = store::takings(*db_, days());
    // Both rounds were played at one table on one day, so they share a row.
    ASSERT_EQ(t.tables.size(), 1u);
    const store::BookFigures& f = t.tables[0].f;
    EXPECT_EQ(f.rounds, 2);
    EXPECT_EQ(f.bets, 2 * 200 * 10);
    // Without this a prize of 0 would match 0 * 10 and the next check would pass for nothing. The
    // same holds for the murni check further down.
    EXPECT_GT(r.integer(0), 0) << "four aces take the jackpot's prize";
    EXPECT_EQ(f.prizes, r.integer(0) * 10);
    // 1,000 credits and 10 times the bet of 200 make 3,000 credits, or 30,000 coins.
    EXPECT_EQ(f.bonuses, (1000 + 10 * 200) * 10)
        << "the max-bet bonus of four of a kind and the full house of aces";
    EXPECT_EQ(f.bonuses, r.integer(1) * 10);
    EXPECT_GT(f.murni, 0);
    EXPECT_EQ(f.murni, r.integer(2) * 10);
    EXPECT_EQ(f.wins, r.integer(3));
}

TEST_F(BooksTest, CsvFilesHoldTheReportsFiguresAndDisarmFormulas)
{
    playTwoDays();
    // Renamed straight in the table, so the name reaches the file as a text beginning with an
    // equals sign.
    db_->query("UPDATE accounts SET name = '=cmd|x' WHERE name = 'cici'").run();
    const QByteArray cookie = logIn();
    const QString range = "?from=2023-11-14&to=2023-11-15";

    const console::Response takings = get("/books/takings.csv" + range, cookie);
    EXPECT_EQ(takings.contentType, "text/csv; charset=utf-8");
    EXPECT_TRUE(takings.header("Content-Disposition").contains("takings-2023-11-14-2023-11-15.csv"));
    const auto rows = csvRows(takings.body);
    // One row for each day, room and table that was played, in the order of the takings report.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("day"), "2023-11-14");
    EXPECT_EQ(rows[0].at("room"), "10");
    EXPECT_EQ(rows[0].at("table"), "481");
    EXPECT_EQ(rows[0].at("rounds"), "1");
    EXPECT_EQ(rows[0].at("bets"), "50");
    EXPECT_EQ(rows[0].at("wins"), "40");
    EXPECT_EQ(rows[0].at("result"), "-30"); // a negative figure stays a number
    EXPECT_EQ(rows[1].at("room"), "500");
    EXPECT_EQ(rows[1].at("result"), "2000");

    const auto daysFile = csvRows(get("/books/days.csv" + range, cookie).body);
    // The two days and a closing row whose day column reads "total".
    ASSERT_EQ(daysFile.size(), 3u);
    EXPECT_EQ(daysFile[2].at("day"), "total");
    EXPECT_EQ(daysFile[2].at("result"), "2000");
    EXPECT_EQ(daysFile[1].at("withdrawals_paid"), "3000");

    const auto players = csvRows(get("/books/players.csv" + range, cookie).body);
    ASSERT_EQ(players.size(), 3u);
    std::map<QString, std::map<QString, QString>> byName;
    // at() on the name column throws if the header lacks it.
    for (const auto& p : players)
        byName[p.at("player")] = p;
    EXPECT_EQ(byName.at("'=cmd|x").at("deposits"), "5000") << "a name a spreadsheet would run is disarmed";
    EXPECT_EQ(byName.at("budi").at("player_result"), "-2000");
    EXPECT_EQ(byName.at("ani").at("bets"), "80");

    const auto ledger = csvRows(get("/books/ledger.csv" + range, cookie).body);
    store::Stmt count = db_->query("SELECT count(*) FROM ledger");
    ASSERT_TRUE(count.step());
    // The two days cover everything done in this test, so the file must hold as many rows as the
    // ledger table.
    EXPECT_EQ(static_cast<int64_t>(ledger.size()), count.integer(0));
    EXPECT_EQ(ledger.front().at("at"), "2023-11-14 23:00:00"); // the zone's time

    // The same figures as the command prints.
    EXPECT_EQ(console::csv(console::takingsSheet(store::takings(*db_, days()))), takings.body);
}

TEST_F(BooksTest, CsvFieldsFollowRfc4180)
{
    const struct
    {
        const char* value;
        // Whether a value is a number is told by the caller, not read from the text: "-1500" as a
        // number stays as it is, while "-x" as text gets an apostrophe in front.
        bool number;
        const char* field;
    } rows[] = {
        {"plain", false, "plain"},
        {"a,b", false, "\"a,b\""},
        {"say \"hi\"", false, "\"say \"\"hi\"\"\""},
        {"two\nlines", false, "\"two\nlines\""},
        {"=1+2", false, "'=1+2"},
        {"+62 811", false, "'+62 811"},
        {"-x", false, "'-x"},
        {"@SUM(A1)", false, "'@SUM(A1)"},
        {"\tx", false, "'\tx"},
        {"=a,b", false, "\"'=a,b\""},
        {"-1500", true, "-1500"},
    };
    // The apostrophe goes in before the quoting, so "=a,b" ends up with it inside the quotes.
    for (const auto& r : rows)
        EXPECT_EQ(console::csvField(r.value, r.number), r.field) << r.value;
}

TEST_F(BooksTest, RealisedReturnAndItsInterval)
{
    // Two rounds of 10: one pays 20, one nothing. Ratio 1, each draw 10 away from it.
    store::BookFigures f;
    // The sums for bets 10 and 10 with wins 20 and 0: squared bets 100 + 100, squared wins 400,
    // bet times win 200. The spread comes from these alone: 400 - 2 * 200 + 200 = 200.
    f.rounds = 2;
    f.bets = 20;
    f.wins = 20;
    f.sqBet = 200;
    f.sqWin = 400;
    f.betWin = 200;
    const std::optional<store::Realised> r = store::realisedReturn(f);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->ratio, 1.0);
    ASSERT_TRUE(r->low && r->high);
    // The half width is the factor times the root of 200, divided by the 20 bet: about 1.82.
    EXPECT_NEAR(*r->high - r->ratio, 2.5758293 * std::sqrt(200.0) / 20, 1e-6);
    // The interval is even on both sides, so the low end here is about -0.82 and is not cut off at
    // 0.
    EXPECT_NEAR(r->ratio - *r->low, *r->high - r->ratio, 1e-12);
    // Without bets there is no ratio to work out, and the result is empty.
    EXPECT_FALSE(store::realisedReturn(store::BookFigures{}));
    // One draw tells nothing of the spread: the ratio alone.
    f.rounds = 1;
    f.bets = 10;
    f.wins = 20;
    // The squares are still those of two rounds, so it is the round count of 1 that leaves the
    // ends empty.
    EXPECT_FALSE(store::realisedReturn(f)->low);
}

TEST_F(BooksTest, TheBooksWorkedOutAgainFromHistoryMatchTheLiveOnes)
{
    playTwoDays();
    // Turns each row of the books into one line of text, in a set order, so the two states can be
    // compared whatever order the rows were written in.
    const auto snapshot = [this] {
        std::vector<std::string> rows;
        store::Stmt s =
            db_->query("SELECT hour, account_id, table_no, rounds, bets, wins, prizes, bonuses, murni, "
                       "guesses, gamble_won, gamble_lost, deposits, withdrawals, "
                       "withdrawals_returned, withdrawals_paid, transfers_in, transfers_out, "
                       "bonus_granted, bonus_moved, sq_bet, sq_win, bet_win FROM books "
                       "ORDER BY hour, account_id, table_no");
        while (s.step()) {
            std::string row;
            // The first 20 columns of the query are whole numbers and the last three are real. A
            // column added to the query means moving both limits.
            for (int i = 0; i < 20; ++i)
                row += std::to_string(s.integer(i)) + " ";
            for (int i = 20; i < 23; ++i)
                row += std::to_string(s.real(i)) + " ";
            rows.push_back(row);
        }
        return rows;
    };
    const std::vector<std::string> live = snapshot();
    // Two empty books would also be equal, so there must be something to compare.
    ASSERT_FALSE(live.empty());
    store::Transaction tx(*db_);
    store::refillBooks(*db_);
    // The refill is committed before the books are read again.
    tx.commit();
    EXPECT_EQ(snapshot(), live);
}

TEST_F(BooksTest, PagesShowTheFiguresAndCharts)
{
    playTwoDays();
    const QByteArray cookie = logIn();
    const console::Response books = get("/books?from=2023-11-14&to=2023-11-15", cookie);
    ASSERT_EQ(books.status, 200);
    const QString page = QString::fromUtf8(books.body);
    // The brackets on both sides of the figure keep a longer one such as 12,000 from matching.
    EXPECT_TRUE(page.contains("id=\"book-result\">2,000<")) << "the house's result";
    EXPECT_EQ(page.count("<svg class=\"chart\""), 4);
    const qsizetype charts = page.indexOf("<div class=\"charts\">");
    // Cuts out the part from the charts to the next heading, because the rest of the page may well
    // hold links.
    const QString chartsHtml = page.mid(charts, page.indexOf("<h2>", charts) - charts);
    EXPECT_FALSE(chartsHtml.contains("<script") || chartsHtml.contains("style=") ||
                 chartsHtml.contains("href"))
        << "the charts need nothing the console's policy refuses";

    // Names from players are escaped in the pages and the charts' labels.
    db_->query("UPDATE accounts SET name = '<b>x' WHERE name = 'cici'").run();
    // The list is asked for by the player's result with the highest first, after the rename, so it
    // also shows how the name is written out.
    const QString players = QString::fromUtf8(
        get("/books/players?from=2023-11-14&to=2023-11-15&sort=player_result&desc=1", cookie).body);
    EXPECT_TRUE(players.contains("&lt;b&gt;x"));
    EXPECT_FALSE(players.contains("<b>x"));
    // Sorted by the player's result, the highest first: ani (0), cici (0), budi (-2000) last.
    EXPECT_LT(players.indexOf(">ani<"), players.indexOf(">budi<"));
    EXPECT_LT(players.indexOf("&lt;b&gt;x"), players.indexOf(">budi<"));

    const int64_t budi = store::findAccount(*db_, "budi")->id;
    const QString player = QString::fromUtf8(
        get("/books/player?id=" + QString::number(budi) + "&from=2023-11-14&to=2023-11-15", cookie).body);
    // The player's page takes the player's side: the 2,000 the house won from budi stands there as
    // a loss.
    EXPECT_TRUE(player.contains("-2,000"));
    EXPECT_EQ(get("/books/player?id=999", cookie).status, 404);

    // Bad dates fall back to the last 30 days; the dashboard shows today's figures.
    EXPECT_EQ(get("/books?from=kemarin&to=2023-02-31", cookie).status, 200);
    // The clock still stands on the 15th in Jakarta, so today is the second day: 2,000 from budi
    // and 30 from ani.
    EXPECT_TRUE(get("/", cookie).body.contains("id=\"today-result\">2,030<"));
}

} // namespace
