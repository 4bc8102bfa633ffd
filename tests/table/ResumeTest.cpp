// Resuming an unfinished table after login: "j", "pg" and "k".
#include "TableFixture.h"

#include "app/Catalogue.h"
#include "net/Dispatcher.h"
#include "table/Controls.h"
#include "table/frmPlay.h"

#include <QElapsedTimer>

#include <map>

// Starts from a client that has not joined a table: the resume message itself must seat the
// player, restore the bets and replay the cards. Dispatch returns with the replay finished, so the
// tests check the state right after it.
class Resume : public TableFixture
{
  protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        // The window first, then the fake in place of the view the window attaches.
        frmPlay::get(ctx);
        table().setView(&view);
    }

    // A resume message with the fields given by number (others empty).
    static std::string message(const std::string& word, int count, std::map<int, std::string> fields)
    {
        // The map is taken by value because reading a missing number inserts an empty string; the
        // caller's map stays as it was. The last field gets no semicolon, so a message holds count
        // - 1 of them.
        std::string t = word + ":";
        for (int i = 1; i <= count; ++i)
            t += fields[i] + (i < count ? ";" : "");
        return t;
    }

    // The shared fields at table 7 of a room of 500 (amounts divided by 10).
    static std::map<int, std::string> table7(std::array<int, 4> betCoins)
    {
        // Bets (3 to 6) and credit (8) are divided in this room: 500 becomes 50 and 9000 becomes
        // 900. The balance (9) and the jackpot figures (10 to 13) are taken as sent. Tests add the
        // card list in field 2 and the fields that differ between the three messages.
        return {{1, "7"},
                {3, std::to_string(betCoins[0])},
                {4, std::to_string(betCoins[1])},
                {5, std::to_string(betCoins[2])},
                {6, std::to_string(betCoins[3])},
                {7, "5"},
                {8, "9000"},
                {9, "77000"},
                {10, "20100"},
                {11, "5100"},
                {12, "2100"},
                {13, "600"},
                {14, "500"}};
    }

    void key(int k) { Controls::keyDown(ctx, k, table().KeyHooks); }
};

// The number of non-zero bets decides how far the replay goes: two bets mean five cards on the
// table and step 3 next.
TEST_F(Resume, BettingRoundWithTwoBetsIsDealtToStepThree)
{
    auto f = table7({500, 500, 0, 0});
    f[2] = "12|0|25|0|40|0|0";
    f[15] = "Selamat datang";
    MessageHandler::Dispatch(ctx, message("j", 16, f));

    EXPECT_EQ(s.Step, 3);
    // Card n is drawn as cell n - 1, so 12 gives 11. A 0 among the dealt cards shows the face-down
    // cell 54, while the last two places are not dealt yet and stay at -1.
    EXPECT_EQ(view.visibleCells(), std::vector<int>({11, 54, 24, 54, 39, -1, -1}));
    EXPECT_FALSE(table().round.Timer_DrawCard.isActive());
    EXPECT_FALSE(g.Busy);
    EXPECT_TRUE(s.AtTable);
    EXPECT_TRUE(s.PlayMode);
    EXPECT_TRUE(s.RoundActive);
    EXPECT_FALSE(s.NewRoundPending);
    EXPECT_EQ(g.CurrentTableNo, 7);
    // The credit sent is already net of the bets: 9000 / 10 is shown without taking the two bets
    // of 50 off again.
    EXPECT_EQ(g.TableCredit, 900);
    EXPECT_EQ(g.Balance, 77000);
    EXPECT_EQ(s.StepBet, (std::array<uint8_t, 5>{0, 50, 50, 0, 0}));
    EXPECT_EQ(s.MaxBet, 50);
    EXPECT_EQ(s.CoinValue, "500");
    EXPECT_EQ(s.FullHouseRank, 5);
    EXPECT_EQ(s.Jackpot, (std::array<int16_t, 5>{0, 20100, 5100, 2100, 600}));
    EXPECT_EQ(g.AnnouncementText, "Selamat datang");

    // Play goes on with the ordinary requests: the third step's bet deals it.
    h.server.respond("d:3", {stepCards(3, "33")});
    key(Controls::vk::B);
    EXPECT_EQ(s.StepBet[3], 50);
    ASSERT_TRUE(waitDealt(4));
    EXPECT_EQ(view.holders[5].cell, 32);
    EXPECT_NE(std::find(h.server.received().begin(), h.server.received().end(), "d:3"),
              h.server.received().end());
}

// Four bets: the fourth step's cards come only with its result, which j does not carry. The
// replay deals steps 1 to 3 and the table waits at step 4 with its bet; the deal key asks for
// the result.
TEST_F(Resume, BettingRoundWithFourBetsWaitsForTheDealKey)
{
    auto f = table7({500, 500, 500, 500});
    f[2] = "12|0|25|0|40|41|0";
    QElapsedTimer clock;
    clock.start();
    MessageHandler::Dispatch(ctx, message("j", 16, f));
    // No event loop runs between the dispatch and the checks, so the whole replay has to finish
    // inside the call.
    EXPECT_LT(clock.elapsed(), 5000);

    EXPECT_EQ(s.Step, 4);
    EXPECT_EQ(s.StepBet[4], 50);
    EXPECT_EQ(view.visibleCells(), std::vector<int>({11, 54, 24, 54, 39, 40, -1}));
    EXPECT_FALSE(table().round.Timer_DrawCard.isActive());
    EXPECT_FALSE(s.Dealing);
    EXPECT_FALSE(g.Busy);
    EXPECT_EQ(g.TableCredit, 900); // the bets are not taken again

    // The three cards of field 14 fill the open places in order: 2 and 9 turn the face-down
    // holders 1 and 3 into cells 1 and 8, and 50 lands in the last holder as cell 49. The answer
    // is registered before the key is pressed, so the request finds it ready.
    h.server.respond("d:4", {result({{1, "0"}, {8, "9000"}, {9, "77000"}, {14, "2|9|50"}, {15, "4"}})});
    key(Controls::vk::Space);
    ASSERT_TRUE(ContextHarness::waitFor([&] { return s.ResultState == 2; }, 5000));
    EXPECT_EQ(view.visibleCells(), std::vector<int>({11, 1, 24, 8, 39, 40, 49}));
    EXPECT_EQ(g.TableCredit, 900);
}

// Field 15 of "pg" is the winning row, 0 for none. With the result known, all seven cards are
// replayed and the round goes on to its after-round wait.
TEST_F(Resume, LosingResultIsDealtQuicklyAndWaitsFiveAfterRoundTicks)
{
    auto f = table7({500, 500, 500, 500});
    f[2] = "1|2|3|4|5|6|7";
    f[15] = "0";
    f[8] = "8000";
    f[22] = "8000";
    QElapsedTimer clock;
    clock.start();
    MessageHandler::Dispatch(ctx, message("pg", 24, f));
    EXPECT_LT(clock.elapsed(), 2000); // seven cards at 10 ms

    EXPECT_EQ(view.visibleCells(), std::vector<int>({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(s.ResultState, 2);
    EXPECT_FALSE(g.WinPending);
    EXPECT_EQ(g.TableCredit, 800);
    EXPECT_EQ(g.Balance, 77000);
    EXPECT_EQ(s.Step, 4);
    EXPECT_TRUE(s.RoundActive);
    // The replay deals at 10 ms per card; if that interval stayed, later rounds would be dealt at
    // the same speed.
    EXPECT_NE(table().round.Timer_DrawCard.interval(), 10); // the chosen speed again

    ASSERT_TRUE(table().round.Timer_Temp.isActive());
    // The round must still be held after four ticks; only the fifth prepares the next one and puts
    // Step back to 1.
    for (int tick = 1; tick <= 4; ++tick) {
        table().round.Timer_Temp_Timer();
        EXPECT_TRUE(table().round.Timer_Temp.isActive()) << tick;
    }
    table().round.Timer_Temp_Timer();
    EXPECT_FALSE(table().round.Timer_Temp.isActive());
    EXPECT_TRUE(s.PlayMode);
    EXPECT_FALSE(s.RoundActive); // ready for the next round
    EXPECT_EQ(s.Step, 1);
}

// Field 22 is the credit shown while the win waits, and field 8 the credit once it is collected:
// 900 and 910 after the division.
TEST_F(Resume, WinningResultWaitsAndIsCollectedAtTheServersFigure)
{
    auto f = table7({500, 500, 0, 0});
    f[2] = "1|14|2|15|30|8|9";
    f[15] = "9";
    f[16] = "6|7";
    f[8] = "9100"; // the credit with the win
    f[22] = "9000";
    MessageHandler::Dispatch(ctx, message("pg", 24, f));

    EXPECT_TRUE(g.WinPending);
    EXPECT_EQ(s.HandCode, 9);
    // Two bets of 50 on row 9, which pays 1, make 100.
    EXPECT_EQ(s.WinCounter, 100);
    EXPECT_EQ(g.TableCredit, 900);
    EXPECT_EQ(s.PendingCredit, 910);
    EXPECT_EQ(s.Step, 3);
    EXPECT_EQ(view.holders[5].brightness, -70); // the spare cards are dimmed
    EXPECT_EQ(view.holders[6].brightness, -70);
    EXPECT_TRUE(table().attract.TimerBlink.isActive());

    key(Controls::vk::Enter);
    ASSERT_TRUE(ContextHarness::waitFor([&] { return !g.WinPending; }, 10000));
    // Counting 100 onto 900 would give 1000, so ending at 910 shows that the server's figure
    // replaces the counted one.
    EXPECT_EQ(g.TableCredit, 910);
}

// Here field 15 is the stake, 1000 / 10 = 100, and field 16 the winning row. The six cards of
// field 2 are the double-up row, drawn after a face-down card that is still to be guessed.
TEST_F(Resume, GambleAtRoomFiveHundredDividesTheStake)
{
    auto f = table7({500, 500, 0, 0});
    f[2] = "5|18|31|44|53|7";
    f[15] = "1000";
    f[16] = "4";
    f[17] = "Halo}%lain";
    MessageHandler::Dispatch(ctx, message("k", 18, f));

    EXPECT_EQ(s.GambleStake, 100);
    EXPECT_EQ(s.HandCode, 4);
    EXPECT_EQ(g.TableCredit, 900);
    EXPECT_EQ(s.PendingCredit, 900);
    EXPECT_EQ(s.PendingBalance, 77000);
    // Unlike "j" and "pg", which go to step 3 after two bets, a resumed double-up stays at step 2,
    // the last step played.
    EXPECT_EQ(s.Step, 2);
    EXPECT_EQ(s.LastRoundSteps, 2);
    EXPECT_TRUE(s.GambleActive);
    EXPECT_FALSE(s.GambleWon);
    EXPECT_TRUE(g.WinPending);
    EXPECT_TRUE(table().attract.TimerBlink.isActive());
    EXPECT_FALSE(view.logoVisible);
    EXPECT_FALSE(g.Busy);
    EXPECT_EQ(view.visibleCells(), std::vector<int>({54, 4, 17, 30, 43, 52, 6}));
    EXPECT_EQ(g.AnnouncementText, "Halo");

    // The guess phase: the player guesses, wins, and collects the stake.
    key(Controls::vk::V);
    EXPECT_EQ(s.GambleChoice, "BIG");
    // A right guess doubles the stake from 100 to 200. The third field, 11000, is the new credit
    // and becomes 1100, the figure reached on collecting.
    h.server.send("g:w;11;11000");
    ASSERT_TRUE(ContextHarness::waitFor([&] { return !g.Busy; }, 3000));
    EXPECT_EQ(s.GambleStake, 200);
    key(Controls::vk::Z);
    ASSERT_TRUE(ContextHarness::waitFor([&] { return !g.WinPending; }, 10000));
    EXPECT_EQ(g.TableCredit, 1100);
    EXPECT_EQ(s.Jackpot[4], 600); // the row's figure stays the server's
}

TEST_F(Resume, AnnouncementOfAGambleResumeEndsBeforeItsMarker)
{
    // The text is cut at the first "}%": later markers do not matter, a text without one is kept
    // whole, and a marker at the start leaves it empty.
    const std::map<std::string, std::string> cases{{"Halo}%x}%y", "Halo"}, {"Halo", "Halo"}, {"}%x", ""}};
    for (const auto& [field, text] : cases) {
        auto f = table7({500, 0, 0, 0});
        f[2] = "1|2|3|4|5|6";
        f[15] = "500";
        f[16] = "9";
        f[17] = field;
        MessageHandler::Dispatch(ctx, message("k", 18, f));
        EXPECT_EQ(g.AnnouncementText, text) << field;
    }
}

// One bad field rejects the whole message, even though the table number is valid. Nothing is
// stored, so the cases can share one client.
TEST_F(Resume, FieldsOutOfRangeDropTheMessage)
{
    struct Case
    {
        int field;
        const char* value;
    };
    // 99999 / 10 does not fit the 8-bit bet, 99999999999 is too large for 32 bits even after the
    // division, 70000 exceeds the 16-bit jackpot figure, and the rank must not be negative.
    const Case cases[] = {{3, "99999"}, {8, "99999999999"}, {10, "70000"}, {7, "-1"}};
    for (const Case& c : cases) {
        auto f = table7({500, 0, 0, 0});
        f[2] = "1|2|3|4|5|6|7";
        f[c.field] = c.value;
        MessageHandler::Dispatch(ctx, message("j", 16, f));
        EXPECT_FALSE(s.AtTable) << c.field;
        EXPECT_EQ(g.CurrentTableNo, 0) << c.field;
    }
}

// Empty fields count as zero rather than as an error: the player is seated, but no card is dealt
// and no timer is left running.
TEST_F(Resume, EmptyResumeMessagesLeaveAQuietTable)
{
    const std::pair<const char*, int> messages[] = {{"j", 16}, {"pg", 24}, {"k", 18}};
    for (const auto& [word, count] : messages) {
        MessageHandler::Dispatch(ctx, message(word, count, {}));
        EXPECT_TRUE(s.AtTable) << word;
        EXPECT_FALSE(table().round.Timer_DrawCard.isActive()) << word;
        EXPECT_FALSE(s.Dealing) << word;
        EXPECT_EQ(g.TableCredit, 0) << word;
    }
}
