// End-to-end: the chat and the game history against a real kelvira-server.
#include "E2EFixture.h"

#include "app/ChatWays.h"
#include "info/HistoryRows.h"
#include "info/frmChat.h"
#include "info/frmHistory.h"
#include "table/Controls.h"
#include "table/frmPlay.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

using namespace Controls;

namespace {

// Exercises the chat and the game history against a live server and compares what the client shows
// with what was sent, stored or played. The chat tests pass lines through the client's window and
// the operator's command, and read the result from the server's database or the transcript. The
// history test plays three rounds, keeps the cards, bet and words of each from the game state,
// then checks them against the rows the history window loads.
class ChatHistoryE2E : public E2EFixture
{
  protected:
    void SetUp() override
    {
        // The base set-up comes first, as the wiring dereferences ctx.
        E2EFixture::SetUp();
        app::wireChatAndHistory(*ctx);
    }

    // The player's own lines as the server stored them.
    std::vector<std::string> storedPlayerLines()
    {
        store::Db db(server.databaseAddress());
        store::Stmt q = db.query("SELECT text FROM chat_lines WHERE from_player = 1 ORDER BY id");
        std::vector<std::string> out;
        while (q.step())
            out.push_back(q.text(0));
        return out;
    }

    QString transcript() { return app::ChatWindow(*ctx).txtArrived->toPlainText(); }
};

} // namespace

TEST_F(ChatHistoryE2E, ALineReachesTheOperatorAndTheReplyComesBack)
{
    login();
    frmPlay* play = frmPlay::of(*ctx);
    ASSERT_NE(play, nullptr);
    // "ma" after the login made the chat window, hidden, with the operator's name.
    ASSERT_TRUE(ClientHarness::waitFor([&] { return ctx->chatWindow != nullptr; }));
    frmChat& chat = app::ChatWindow(*ctx);
    EXPECT_EQ(chat.txtOP->text(), "Operator");
    EXPECT_FALSE(chat.isVisible());

    play->mnuHelpDesk->trigger();
    // The semicolon matters: the login command separates its fields with it, so the check on the
    // stored text shows that a chat line containing one arrives whole.
    chat.txtMsg->setPlainText(QStringLiteral("deposit 50rb; sudah masuk?"));
    chat.Command1->click();
    ASSERT_TRUE(ClientHarness::waitFor([&] { return !storedPlayerLines().empty(); }));
    EXPECT_EQ(storedPlayerLines(), std::vector<std::string>{"deposit 50rb; sudah masuk?"});

    // The operator answers through the running server.
    chat.close();
    ASSERT_EQ(server.admin({"chat", "reply", "budi", "sudah <b>masuk</b>, terima kasih"}), 0)
        << server.output().toStdString();
    ASSERT_TRUE(ClientHarness::waitFor([&] { return transcript().contains("terima kasih"); }));
    // The tags must stay visible as typed; had the window read the reply as HTML, toPlainText
    // would have dropped them.
    EXPECT_EQ(transcript(), "\nbudi> deposit 50rb; sudah masuk?\nOperator> sudah <b>masuk</b>, terima kasih");
    EXPECT_TRUE(chat.isVisible()); // automatic display brought it up
    EXPECT_TRUE(chat.Command1->isEnabled());
}

TEST_F(ChatHistoryE2E, AReplyWhileOfflineShowsAtTheNextLogin)
{
    ASSERT_EQ(server.admin({"chat", "reply", "budi", "saldo sudah ditambah"}), 0)
        << server.output().toStdString();
    login();
    ASSERT_TRUE(ClientHarness::waitFor([&] { return ctx->chatWindow && transcript().contains("ditambah"); }));
    EXPECT_EQ(transcript(), "\nOperator> saldo sudah ditambah");

    // Once only: the next login does not bring it again.
    newClient();
    // SetUp wired the previous context, so the new client's needs it again before the login brings
    // the chat data.
    app::wireChatAndHistory(*ctx);
    login();
    ASSERT_TRUE(ClientHarness::waitFor([&] { return ctx->chatWindow != nullptr; }));
    // Absence cannot be waited for, so events run for a further 300 ms to give a repeated reply
    // time to appear.
    ClientHarness::pump(300);
    EXPECT_EQ(transcript(), "");
}

TEST_F(ChatHistoryE2E, HistoryShowsThreeRoundsWithTheirCardsAndWords)
{
    login();
    AppContext& c = *ctx;
    Globals& g = c.g;
    GameState& s = c.game;
    size_t row = 0;
    joinFreeTableOfTen(row);
    // A fatal assertion inside a helper ends only the helper, so the test has to stop itself here.
    if (HasFatalFailure())
        return;
    c.table().credit.AddCredit();
    ASSERT_TRUE(s.PlayMode);

    struct Played
    {
        std::array<int, 7> cards;
        std::string words;
        int bet;
    };
    std::vector<Played> played;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(
            ClientHarness::waitFor([&] { return inputAllowed(c) && s.PlayMode && s.Step == 1; }, 10000));
        if (g.TableCredit < 40) // a round takes 40; two losses leave too little for the third
            c.table().credit.AddCredit();
        ASSERT_GE(g.TableCredit, 40);
        for (int step = 1; step <= 4; ++step) {
            ASSERT_TRUE(ClientHarness::waitFor([&] { return inputAllowed(c) && s.Step == step; }, 10000));
            keyDown(c, vk::B);
        }
        ASSERT_TRUE(ClientHarness::waitFor([&] { return s.ResultState == 2; }, 10000));
        // Copied before collectWin and the next round, which can change the game state.
        Played p{};
        for (size_t i = 0; i < 7; ++i)
            p.cards[i] = s.TableCards[i];
        p.bet = s.StepBet[1] + s.StepBet[2] + s.StepBet[3] + s.StepBet[4];
        const std::string hand(history::handWord(s.HandCode));
        // The jackpot takes precedence and never carries the suffix. Otherwise MURNI follows the
        // hand word only when PureHand is set and HandCode is below 10, so a pure hand with code
        // 10 gets the plain word.
        p.words = s.JackpotHit ? "JACKPOT " + hand : hand + (s.PureHand && s.HandCode < 10 ? " MURNI" : "");
        played.push_back(p);
        collectWin();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ClientHarness::waitFor([&] { return !c.table().round.Timer_Temp.isActive(); }, 5000));
    }

    frmPlay::of(c)->mnHistori->trigger();
    frmHistory* form = frmHistory::of(c);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ClientHarness::waitFor([&] { return form->Frame2->isEnabled(); }, 5000));
    ASSERT_EQ(form->grid->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        const Played& p = played[static_cast<size_t>(2 - r)]; // newest first
        auto cell = [&](int column) { return form->grid->item(r, column)->text().toStdString(); };
        EXPECT_EQ(cell(1), std::to_string(g.CurrentTableNo)) << "row " << r;
        EXPECT_EQ(cell(2), std::to_string(p.bet)) << "row " << r;
        EXPECT_EQ(history::rowCards(cell(6)), p.cards) << "row " << r;
        // Selecting the row is what puts its words into lblWait, so it has to come before the
        // label is read.
        form->grid->selectRow(r);
        EXPECT_EQ(form->lblWait->text().toStdString(), p.words) << "row " << r << " code " << cell(7);
    }
}
