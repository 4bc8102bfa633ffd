// The bank: history, withdrawals and their decisions, transfers between players, deposit
// confirmations, the deposit account after login and the bonus credit.
#include "GameFixture.h"

#include "game/Messages.h"
#include "store/Accounts.h"
#include "store/Bank.h"
#include "store/Db.h"

namespace servertest {
namespace {

// Runs the bank requests end to end: a request goes in as text on a logged-in session, its answer
// is checked field by field, and the balances and stored rows are checked afterwards. Steps an
// operator decides, such as paying a withdrawal or approving a confirmation, call the store
// functions directly on the same database. The tests pass now_ to those calls and move it forward
// to let time pass. Request tables run in order on shared sessions, so an accepted row changes the
// balance that later rows start from.
class BankTest : public GameTest
{
  protected:
    // A player as registration leaves one: a mobile number and a bank account.
    int64_t addRegistered(const std::string& name, int64_t balance,
                          const std::string& mobile = "081234567890")
    {
        const int64_t id = addPlayer(name, balance);
        // Written straight to the account row. The bank account is derived from the id, so player
        // 7 gets "997", and a test that keeps the returned id can predict the account shown in the
        // history answer.
        db_->query("UPDATE accounts SET mobile = ?, bank_account = ? WHERE id = ?")
            .bind(1, mobile)
            .bind(2, "99" + std::to_string(id))
            .bind(3, id)
            .run();
        return id;
    }

    // Field 4 of the history answer split into rows.
    std::vector<std::string> historyRows(game::SessionId s)
    {
        const std::vector<std::string> f = fields(ask(s, "o:"));
        std::vector<std::string> rows;
        size_t start = 0;
        // Each row keeps its closing '#', and the next search starts just past it. Text after the
        // last '#' is dropped, and an answer without any '#' gives no rows.
        for (size_t hash = f[4].find('#'); hash != std::string::npos; hash = f[4].find('#', start)) {
            rows.push_back(f[4].substr(start, hash - start + 1));
            start = hash + 1;
        }
        return rows;
    }

    // The row without its date: "kind|player|amount|#".
    static std::string undated(const std::string& row) { return row.substr(row.find('|') + 1); }
};

TEST_F(BankTest, WithdrawalOutcomes)
{
    addRegistered("ani", 10000);
    const game::SessionId s = login("ani");
    // Code 1 is accepted, 2 a wrong password, 3 an unusable amount and 4 more than the balance.
    // The order matters: the refused rows come first and must leave 10000 untouched, then 3000,
    // accepted despite the spaces around it, leaves 7000, and the last row takes exactly that down
    // to 0.
    const struct
    {
        const char* request;
        const char* code;
        int64_t balance;
    } rows[] = {
        {"p:abc;rahasia1", "3", 10000},         {"p:1500;rahasia1", "3", 10000},
        {"p:0;rahasia1", "3", 10000},           {"p:-1000;rahasia1", "3", 10000},
        {"p:99999999999;rahasia1", "3", 10000}, {"p:", "3", 10000},
        {"p:2000;salah", "2", 10000},           {"p:11000;rahasia1", "4", 10000},
        {"p: 3000 ;rahasia1", "1", 7000},       {"p:7000;rahasia1", "1", 0},
    };
    for (const auto& r : rows) {
        const std::vector<std::string> f = fields(ask(s, r.request));
        EXPECT_EQ(f[0], "p") << r.request;
        EXPECT_EQ(f[1], r.code) << r.request;
        EXPECT_EQ(f[2], std::to_string(r.balance)) << r.request;
    }
    EXPECT_EQ(balance("ani"), 0);
    // The two accepted requests are still undecided although the balance is already 0: the money
    // leaves when the withdrawal is requested, not when it is paid.
    EXPECT_EQ(store::pendingWithdrawals(*db_).size(), 2u);
}

TEST_F(BankTest, HistoryShowsTheBankRowsNewestFirstWithWithdrawalStates)
{
    const int64_t ani = addRegistered("ani", 0);
    addRegistered("budi teman", 0);
    store::deposit(*db_, "ani", 20000, now_);
    const game::SessionId s = login("ani");
    ask(s, "p:5000;rahasia1");
    ask(s, "p:3000;rahasia1");
    // The recipient is typed in capitals but registered in lower case; the history row must show
    // the registered name.
    ask(s, "q:BUDI TEMAN;1500;rahasia1;081234567890");
    const game::SessionId b = login("budi teman");
    ask(b, "q:ani;500;rahasia1;081234567890");
    // Withdrawals are addressed by id: 1 is the request for 5000 and 2 the one for 3000, in the
    // order they were made.
    ASSERT_TRUE(store::payWithdrawal(*db_, 1, now_));
    ASSERT_TRUE(store::rejectWithdrawal(*db_, 2, now_));
    EXPECT_FALSE(store::rejectWithdrawal(*db_, 2, now_)) << "decided once";
    EXPECT_FALSE(store::payWithdrawal(*db_, 99, now_));

    const std::vector<std::string> f = fields(ask(s, "o:"));
    EXPECT_EQ(f[1], "1");
    EXPECT_EQ(f[2], "99" + std::to_string(ani));
    std::vector<std::string> rows = historyRows(s);
    for (std::string& row : rows)
        row = undated(row);
    // The paid withdrawal reads WDR1 and the rejected one WDR. The rejection adds its own ADJ row
    // for the 3000 given back, which stands first because it happened last.
    const std::vector<std::string> expected = {"ADJ|ani|3000|#",          "TR FR|budi teman|500|#",
                                               "TR TO|budi teman|1500|#", "WDR|ani|3000|#",
                                               "WDR1|ani|5000|#",         "DEP|ani|20000|#"};
    EXPECT_EQ(rows, expected);
    // The comparison takes 20 characters, so it also fixes the width of the date: 19 characters
    // and the separator.
    EXPECT_EQ(fields(ask(s, "o:"))[4].substr(0, 20), game::out::timeText(now_) + "|");
    // The rejected 3000 does not appear in the sum because it was taken and returned: 20000 - 5000
    // - 1500 + 500 = 14000.
    EXPECT_EQ(balance("ani"), 20000 - 5000 - 1500 + 500);
}

TEST_F(BankTest, HistoryKeepsTheLatestFiftyRows)
{
    addRegistered("ani", 0);
    // The amount doubles as a sequence number. All the deposits carry the same time, so the time
    // alone cannot put them in order.
    for (int i = 1; i <= 60; ++i)
        store::deposit(*db_, "ani", i, now_);
    const game::SessionId s = login("ani");
    const std::vector<std::string> rows = historyRows(s);
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(undated(rows.front()), "DEP|ani|60|#");
    // Of the amounts 1 to 60, the latest fifty are 60 down to 11; the ten oldest are left out.
    EXPECT_EQ(undated(rows.back()), "DEP|ani|11|#");
}

TEST_F(BankTest, TransferOutcomes)
{
    addRegistered("ani", 10000, "081111111111");
    addRegistered("budi", 0);
    // Room for only 400 more, so a transfer of 500 would pass the limit by 100 and must be refused
    // even though the sender can afford it.
    addRegistered("kaya", store::MaxBalance - 400);
    const game::SessionId s = login("ani");
    // Only the last row moves money, and it shows what is tolerated: another case in the name and
    // spaces in the mobile number. At most three rows can count as password failures, which stays
    // below the five that would lock the bank before that row.
    const struct
    {
        const char* request;
        const char* code;
    } rows[] = {
        {"q:budi;750;rahasia1;081111111111", "3"},    {"q:budi;;rahasia1;081111111111", "3"},
        {"q:siapa;500;rahasia1;081111111111", "3"},   {"q:ANI;500;rahasia1;081111111111", "3"},
        {"q:;500;rahasia1;081111111111", "3"},        {"q:budi;500;salah;081111111111", "2"},
        {"q:budi;500;rahasia1;081234567890", "3"},    {"q:budi;500;rahasia1;", "3"},
        {"q:budi;10500;rahasia1;081111111111", "4"},  {"q:kaya;500;rahasia1;081111111111", "3"},
        {"q:Budi;2500;rahasia1;0811 1111 1111", "1"},
    };
    for (const auto& r : rows) {
        const std::vector<std::string> f = fields(ask(s, r.request));
        EXPECT_EQ(f[0], "q") << r.request;
        EXPECT_EQ(f[1], r.code) << r.request;
        EXPECT_FALSE(f[3].empty()) << r.request;
    }
    EXPECT_EQ(balance("ani"), 7500);
    EXPECT_EQ(balance("budi"), 2500);
    EXPECT_EQ(balance("kaya"), store::MaxBalance - 400);
}

TEST_F(BankTest, RefusalsNameTheirReason)
{
    addRegistered("ani", 10000, "081111111111");
    addRegistered("budi", 0);
    addPlayer("tono", 5000); // made by the operator: no mobile number on record
    const game::SessionId ani = login("ani");
    const game::SessionId tono = login("tono");
    const std::string withdrawalTooLarge = "Jumlah penarikan melebihi saldo Anda. Saldo Anda 10,000c";
    const std::string transferTooLarge = "Jumlah transfer melebihi saldo Anda. Saldo Anda 10,000c";
    // An amount too big for a 64-bit integer is still answered as more than the balance, not as
    // malformed. 2147484000 is just above the signed 32-bit maximum of 2147483647 and a multiple
    // of 500, so it cannot be refused for its step instead.
    const struct
    {
        game::SessionId session;
        const char* request;
        std::string answer;
    } rows[] = {
        {ani, "p:3000000000;rahasia1", "p:4;10000;" + withdrawalTooLarge}, // past any balance
        {ani, "p:123456789012345678901000;rahasia1", "p:4;10000;" + withdrawalTooLarge},
        {ani, "p:11000;rahasia1", "p:4;10000;" + withdrawalTooLarge}, // past this balance
        {ani, "p:1500;rahasia1", "p:3;10000;Jumlah penarikan harus kelipatan 1000"},
        {ani, "q:budi;2147484000;rahasia1;081111111111", "q:4;10000;" + transferTooLarge},
        {ani, "q:budi;10500;rahasia1;081111111111", "q:4;10000;" + transferTooLarge},
        {ani, "q:budi;750;rahasia1;081111111111", "q:3;10000;Jumlah transfer harus kelipatan 500"},
        {tono, "q:budi;500;rahasia1;081111111111",
         "q:3;5000;Nomor HP Anda belum terdaftar. Silakan minta operator lewat chat untuk mencatatnya"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ask(r.session, r.request), r.answer) << r.request;
    // Nothing typed was wrong: no password failure was counted.
    store::Stmt failures = db_->query("SELECT COUNT(*) FROM password_failures");
    // The count comes back as a single row, which has to be stepped to before its column can be
    // read.
    failures.step();
    EXPECT_EQ(failures.integer(0), 0);
}

TEST_F(BankTest, AnOnlineRecipientIsToldTheNewBalance)
{
    addRegistered("ani", 10000);
    addRegistered("budi", 1000);
    const game::SessionId a = login("ani");
    const game::SessionId b = login("budi");
    // Drops what budi's own login sent, so that the count below covers the transfer alone.
    transport_.sent[b].clear();
    EXPECT_EQ(ask(a, "q:budi;2000;rahasia1;081234567890"), "q:1;8000;Transfer berhasil");
    ASSERT_EQ(transport_.sent[b].size(), 1u);
    EXPECT_EQ(transport_.sent[b].front(), "r:Anda menerima transfer 2,000c dari ani;3000;Transfer Masuk");
}

TEST_F(BankTest, WrongPasswordsInTheBankLockItForFiveMinutes)
{
    addRegistered("ani", 10000);
    const game::SessionId s = login("ani");
    // The lock comes at the fifth failure. These are the first three; the wrong mobile number and
    // the wrong password sent for budi below are the fourth and fifth.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fields(ask(s, "p:1000;salah1"))[1], "2");
    // If these counted, the failures would already stand at five, and the later wrong password for
    // budi would be answered with the lock's 3 instead of 2.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(fields(ask(s, "q:x;500;salah1;0"))[1], "3"); // no such recipient: not a password try
    EXPECT_EQ(fields(ask(s, "q:ani2;500;salah1;0"))[1], "3");
    addRegistered("budi", 0);
    EXPECT_EQ(fields(ask(s, "q:budi;500;rahasia1;0800"))[1], "3"); // wrong mobile counts
    EXPECT_EQ(fields(ask(s, "q:budi;500;salah1;081234567890"))[1], "2");
    // The password is right this time, so the refusal can only come from the lock.
    EXPECT_EQ(fields(ask(s, "p:1000;rahasia1"))[1], "3") << "locked";
    EXPECT_EQ(send(s, "l:ani;rahasia1;baru123").back(), "l:0") << "the same lock";
    // One second more than the five minutes of 300 seconds.
    now_ += 301;
    EXPECT_EQ(fields(ask(s, "p:1000;rahasia1"))[1], "1");
}

TEST_F(BankTest, DepositConfirmations)
{
    const int64_t ani = addRegistered("ani", 0);
    const game::SessionId s = login("ani");
    // Both ends of the range, 50000 and 100000000, are accepted, and the values just outside are
    // refused with 0. The last row is a valid amount, but three confirmations are already waiting,
    // so it gets 2.
    const struct
    {
        const char* request;
        const char* code;
    } rows[] = {
        {"kdp:", "0"},      {"kdp:0", "0"},      {"kdp:49999", "0"}, {"kdp:100000001", "0"},
        {"kdp:abc", "0"},   {"kdp:-50000", "0"}, {"kdp:50000", "1"}, {"kdp:100000000", "1"},
        {"kdp:75000", "1"}, {"kdp:60000", "2"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(fields(ask(s, r.request))[1], r.code) << r.request;
    EXPECT_EQ(store::pendingConfirmations(*db_, ani), 3);
    // Approval credits the confirmed amount and returns the new balance. A confirmation is decided
    // once: neither an approved nor a rejected one can be approved later.
    const auto approved = store::approveConfirmation(*db_, 1, now_);
    ASSERT_TRUE(approved);
    EXPECT_EQ(approved->balance, 50000);
    EXPECT_FALSE(store::approveConfirmation(*db_, 1, now_));
    ASSERT_TRUE(store::rejectConfirmation(*db_, 2, now_));
    EXPECT_FALSE(store::approveConfirmation(*db_, 2, now_));
    EXPECT_EQ(balance("ani"), 50000);
    // The same amount that got 2 before now passes, because the two decisions left only the 75000
    // one waiting.
    EXPECT_EQ(fields(ask(s, "kdp:60000"))[1], "1");
}

TEST_F(BankTest, TheDepositAccountFollowsTheLoginWhenConfigured)
{
    addRegistered("ani", 0);
    const game::SessionId plain = login("ani");
    // rfind with position 0 matches only at the start of the text, so this asserts that no message
    // begins with "rdp:".
    for (const std::string& t : transport_.sent[plain])
        EXPECT_NE(t.rfind("rdp:", 0), 0u);
    settings_.depositBank = "BCA";
    // The semicolon separates fields in a message. The holder's name must go out with a comma in
    // its place, or the client would read an extra field.
    settings_.depositHolder = "PT KELVIRA;X";
    settings_.depositAccount = "1234567890";
    // Built anew so that the game is handed the changed settings; the login below uses a fresh
    // session opened on it.
    game_ = std::make_unique<game::Game>(
        *db_, transport_, dealer_, [this] { return now_; }, settings_);
    const game::SessionId s = connect();
    const std::vector<std::string> got = send(s, "i:ani;rahasia1;36;m;kelvira");
    EXPECT_NE(std::find(got.begin(), got.end(), "rdp:BCA;PT KELVIRA,X;1234567890"), got.end());
}

TEST_F(BankTest, TheBonusCreditMovesWholeIntoTheBalance)
{
    const int64_t ani = addRegistered("ani", 1000);
    const game::SessionId s = login("ani");
    EXPECT_EQ(ask(s, "bnc:"), "bnc:0");
    EXPECT_EQ(fields(ask(s, "tbc:"))[1], "0");
    EXPECT_EQ(store::grantBonus(*db_, ani, 1234567, now_), 1234567);
    EXPECT_EQ(ask(s, "bnc:"), "bnc:1234567");
    const std::vector<std::string> moved = fields(ask(s, "tbc:"));
    EXPECT_EQ(moved[1], "1");
    EXPECT_EQ(moved[3], "1235567");
    EXPECT_EQ(ask(s, "bnc:"), "bnc:0");
    EXPECT_EQ(balance("ani"), 1235567);
    EXPECT_EQ(undated(historyRows(s).front()), "ADJ|ani|1234567|#");
    // A move that would take the balance past the client's limit is refused whole.
    store::deposit(*db_, "ani", store::MaxBalance - 1235567 - 10, now_);
    // The deposit above leaves room for exactly 10, and the bonus is 11. Moving 10 and keeping 1
    // would be wrong: the whole 11 must still be there afterwards.
    store::grantBonus(*db_, ani, 11, now_);
    EXPECT_EQ(fields(ask(s, "tbc:"))[1], "0");
    EXPECT_EQ(ask(s, "bnc:"), "bnc:11");
}

TEST_F(BankTest, BankPasswordsAreCheckedOffTheRequestWithLaterRequestsWaitingInOrder)
{
    addRegistered("ani", 10000);
    addRegistered("budi", 0);
    // Collects password checks instead of running them, so the test decides when each one
    // finishes.
    HeldPasswordWork checks;
    game_->setPasswordCheck(&checks);
    const game::SessionId s = login("ani");
    // The login's own password check is held as well, so it has to be finished before the session
    // can be used.
    checks.finishAll();
    const game::SessionId budi = login("budi");
    checks.finishAll();
    // Sends the requests together, asserts that nothing is answered while the first check is held,
    // then finishes that check and returns the answers without pushes. A check started meanwhile
    // by a later request stays held for the caller to finish.
    const auto answers = [&](std::initializer_list<const char*> requests) {
        transport_.sent[s].clear();
        for (const char* r : requests)
            game_->received(s, r);
        EXPECT_TRUE(transport_.sent[s].empty()) << "answered before the check";
        EXPECT_EQ(checks.held.size(), 1u) << "the later requests wait behind the check";
        checks.finishAll();
        std::vector<std::string> got(transport_.sent[s].begin(), transport_.sent[s].end());
        std::erase_if(got, isPush);
        return got;
    };

    // The balance in the answer is the one after the check: a deposit came in meanwhile.
    transport_.sent[s].clear();
    game_->received(s, "p:1000;rahasia1");
    game_->received(s, "bnc:");
    store::deposit(*db_, "ani", 500, now_);
    checks.finishAll();
    ASSERT_EQ(transport_.sent[s].size(), 2u);
    // 10000 + 500 - 1000 = 9500; a balance read before the check would have given 9000.
    EXPECT_EQ(transport_.sent[s][0].substr(0, 9), "p:1;9500;");
    EXPECT_EQ(transport_.sent[s][1], "bnc:0");

    const std::vector<std::string> wrong = answers({"p:1000;salah123", "bnc:"});
    ASSERT_EQ(wrong.size(), 2u);
    EXPECT_EQ(wrong[0].substr(0, 9), "p:2;9500;");
    // A transfer, then a second one that waits behind it and starts its own check.
    const std::vector<std::string> both =
        answers({"q:budi;500;rahasia1;081234567890", "q:budi;500;rahasia1;081234567890", "bnc:"});
    // Finishing the first transfer let the second one start its check, which is held now, with the
    // "bnc:" request still behind it.
    ASSERT_EQ(checks.held.size(), 1u);
    checks.finishAll();
    // The sent messages were not cleared in between, so index 0 is the first transfer's answer
    // again and the new ones start at 1.
    const std::vector<std::string> rest(transport_.sent[s].begin(), transport_.sent[s].end());
    ASSERT_EQ(both.size(), 1u);
    EXPECT_EQ(both[0].substr(0, 9), "q:1;9000;");
    ASSERT_EQ(rest.size(), 3u);
    EXPECT_EQ(rest[1].substr(0, 9), "q:1;8500;");
    EXPECT_EQ(rest[2], "bnc:0");
    EXPECT_EQ(balance("budi"), 1000);
    EXPECT_FALSE(transport_.sent[budi].empty()) << "budi was told of the transfers";

    // A session gone while its password is checked: nothing moves.
    game_->received(s, "p:1000;rahasia1");
    // The session closes between the request and the result of its check, so the result arrives
    // for a player who is gone and the balance must stay at 8500.
    game_->closed(s);
    checks.finishAll();
    EXPECT_EQ(balance("ani"), 8500);
    static game::InlinePasswordCheck inlineCheck; // outlives the game, unlike checks
    // The game belongs to the fixture and is destroyed after this function's locals, so it must
    // not be left pointing at checks.
    game_->setPasswordCheck(&inlineCheck);
}

} // namespace
} // namespace servertest
