/*
 * Checks how money moves between the player's balance and the table credit, and when the player
 * may leave the table. AddCredit and CancelCredit run against scripted server answers, and the
 * results are read from g and s as soon as the call returns. Leaving goes through message boxes
 * whose answers are queued in h.boxAnswers and whose texts are collected in h.boxes. The last test
 * starts from a server message instead of a player's action.
 */
#include "TableFixture.h"

#include "app/Catalogue.h"
#include "net/Dispatcher.h"

class Credit : public TableFixture
{
  protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        // AddCredit does not return until an answer comes or this timer gives up, so tests without
        // a scripted answer would otherwise sit out the full limit.
        table().credit.TimerCek2.setInterval(5); // the wait limit, shortened
    }
};

TEST_F(Credit, AddCreditLimits)
{
    struct Case
    {
        int room, balance, credit;
        bool sent;
    };
    // The rows stand in pairs around the edges: in room 500 a balance of 999 is too small and 1000
    // is enough, and a credit of 99900 may still grow while 99901 may not.
    const Case cases[] = {
        {500, 999, 0, false},       {500, 1000, 0, true},      {50, 1, 0, true},
        {50, 100000, 99901, false}, {50, 100000, 99900, true}, {50, 0, 0, false},
    };
    for (const Case& c : cases) {
        join(c.room, c.credit, c.balance);
        table().credit.AddCredit();
        const auto sent = h.server.drain(50);
        EXPECT_EQ(!sent.empty(), c.sent) << c.room << " " << c.balance << " " << c.credit;
        EXPECT_FALSE(g.Busy);
    }
}

TEST_F(Credit, AddCreditTakesTheAnswerAndLeavesAttractMode)
{
    join(500, 0, 5000);
    EXPECT_FALSE(s.PlayMode);
    h.server.respond("v:", {"h:1000;4000"});
    table().credit.AddCredit();
    // In this room of 500, the 1000 in the answer becomes a credit of 100, ten to one, and 4000 of
    // the 5000 stays in the balance.
    EXPECT_EQ(g.TableCredit, 100);
    EXPECT_EQ(g.Balance, 4000);
    EXPECT_TRUE(s.PlayMode);
}

TEST_F(Credit, AMoveWithoutAnswerGivesUpAndChangesNothing)
{
    join(50, 0, 5000);
    table().credit.AddCredit();
    EXPECT_TRUE(table().credit.CreditWaitExpired);
    EXPECT_EQ(g.TableCredit, 0);
    EXPECT_EQ(g.Balance, 5000);
    EXPECT_FALSE(s.PlayMode);
    EXPECT_FALSE(g.Busy);
}

TEST_F(Credit, CancelCredit)
{
    join(50, 300, 1000);
    h.server.respond("w:", {"w:1300;0"});
    EXPECT_TRUE(table().credit.CancelCredit());
    EXPECT_EQ(lastSent(), "w:50");
    EXPECT_EQ(g.Balance, 1300);
    EXPECT_EQ(g.TableCredit, 0);
    // An active round alone makes the cancel fail, whatever credit is left.
    s.RoundActive = true;
    g.TableCredit = 10;
    EXPECT_FALSE(table().credit.CancelCredit());
}

TEST_F(Credit, TheCloseBoxConfirmsAndRefuses)
{
    join(50, 0);
    struct Case
    {
        int answer, credit;
        bool round;
        const char* error;
    };
    // Answer 7 stops at the question even with credit left, while 6 goes on to the checks. The
    // round row has no credit, so that the credit error cannot hide the round error.
    const Case cases[] = {
        {7, 100, false, nullptr},
        {6, 100, false, "Credit masih ada, cancel credit terlebih dahulu"},
        {6, 0, true, "Logout tidak diperbolehkan, buka semua kartu terlebih dahulu"},
    };
    for (const Case& c : cases) {
        h.boxes.clear();
        h.boxAnswers = {c.answer};
        g.TableCredit = c.credit;
        s.RoundActive = c.round;
        table().leaveTable();
        ASSERT_GE(h.boxes.size(), 1u);
        EXPECT_EQ(h.boxes[0].text, "Apakah Anda yakin ingin menutup program ini ?");
        EXPECT_EQ(h.boxes[0].style, 36);
        EXPECT_EQ(h.boxes[0].title, "Konfirmasi");
        if (c.error) {
            ASSERT_EQ(h.boxes.size(), 2u);
            EXPECT_EQ(h.boxes[1].text, c.error);
            EXPECT_EQ(h.boxes[1].title, "Error");
        } else {
            EXPECT_EQ(h.boxes.size(), 1u);
        }
    }
    // None of the three refusals may tell the server that the player left.
    EXPECT_TRUE(h.server.drain(50).empty());

    h.boxAnswers = {6};
    g.TableCredit = 0;
    s.RoundActive = false;
    g.CurrentTableNo = 7;
    table().leaveTable();
    EXPECT_EQ(h.server.drain(200), std::vector<std::string>{"m:7;budi"});
}

TEST_F(Credit, HungCreditTimeoutEndsTheProgram)
{
    join(50, 100);
    MessageHandler::Dispatch(ctx, "wg:");
    EXPECT_TRUE(g.ConnectionClosing);
    EXPECT_TRUE(ctx.programEnded());
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Gantung coin lewat batas waktu yang ditentukan");
    EXPECT_EQ(h.boxes[0].title, "Gantung Coin");
    EXPECT_EQ(h.server.drain(200), std::vector<std::string>{"kk:budi"});
}
