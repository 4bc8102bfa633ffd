// The special hands "c": kind codes, list lines, records and the handler.
#include "lobby/SpecialHands.h"
#include "app/Catalogue.h"
#include "lobby/Lobby.h"
#include "net/Dispatcher.h"
#include "support/ClientHarness.h"

#include <gtest/gtest.h>

// The kind is built from both ends of the code. A leading "NJ" in any case becomes "m" and a small
// "j" becomes "jp", while a capital "J" without "N" stays as it is. The last character is dropped
// unless it is "f", so "xx" gives "x" and "j" gives nothing. "NJSFf" therefore becomes "m" + "STR"
// + "f".
TEST(SpecialHands, KindCodes)
{
    struct Case
    {
        const char* code;
        const char* label;
        const char* kind;
    };
    const Case cases[] = {
        {"sf1", "", "STR"},
        {"sff", "", "STRf"},
        {"SF3", "SF", "STR"},
        {"jSF2", "JP SF", "jpSTR"},
        {"NJRF3", "M  RF", "mROYAL"},
        {"j5K1", "JP 5K", "jp5K"},
        {"NJ4Kf", "M  4K", "m4Kf"},
        {"jRF1", "JP RF", "jpROYAL"},
        {"RF2", "RF", "ROYAL"},
        {"RFf", "RF", "ROYALf"},
        {"4K1", "4K", "4K"},
        {"5Kf", "5K", "5Kf"},
        {"NJ5K2", "M  5K", "m5K"},
        {"NJSFf", "M  SF", "mSTRf"},
        {"jrf9", "", "jpROYAL"},
        // Exact comparison for the label, any case for the kind.
        {"nj5K1", "", "m5K"},
        {"Jsf1", "", "JSTR"},
        {"xx", "", "x"},
        {"", "", ""},
        {"j", "", ""},
        {"f", "", "f"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lobby::kindLabel(c.code), c.label) << c.code;
        EXPECT_EQ(lobby::translateKind(c.code), c.kind) << c.code;
    }
}

TEST(SpecialHands, ListLinePadsLabelAndRightAlignsBet)
{
    // Each line comes out 10 characters wide: "JP RF" (5) + 4 blanks + "5" (1), or "4K" (2) + 5
    // blanks + "200" (3). With a label of 5 and a bet of 4 characters one blank is left between
    // them.
    EXPECT_EQ(lobby::specialListLine("JP RF", "5"), "JP RF    5");
    EXPECT_EQ(lobby::specialListLine("4K", "200"), "4K     200");
    EXPECT_EQ(lobby::specialListLine("", ""), "          ");
    EXPECT_EQ(lobby::specialListLine("M  SF", "1000"), "M  SF 1000");
}

TEST(SpecialHands, RecordsAndTheirFields)
{
    // Sub-fields are time, kind code, player, bet, score and cards, split by "#"; "|" splits the
    // cards and ";" ends the record. The last record has a five-character bet and only two cards,
    // to reach the cutting and the zero filling.
    const std::string text = "12-05 10:11:12#jRF1#budi#5#20000#1|14|27|40|53|54|2;"
                             "13-05 09:00:00#4Kf#ani#200#1000#9|22|35|48|3|4|5;"
                             "14-05 23:59:59#NJSF2#cici#12345#7#1|2;";
    const std::vector<SpecialHand> hands = lobby::parseSpecialHands(text);
    // Fatal on purpose: the lines below index the first three records.
    ASSERT_EQ(hands.size(), 3u);

    EXPECT_EQ(hands[0].Time, "12-05 10:11:12");
    EXPECT_EQ(hands[0].Kind, "jpROYAL");
    EXPECT_EQ(hands[0].Player, "budi");
    EXPECT_EQ(hands[0].Bet, "5");
    EXPECT_EQ(hands[0].Score, "20000");
    EXPECT_EQ(hands[0].Cards, (std::array<uint8_t, 7>{1, 14, 27, 40, 53, 54, 2}));
    EXPECT_EQ(hands[0].ListLine, "JP RF    5");

    EXPECT_EQ(hands[1].Kind, "4Kf");
    EXPECT_EQ(hands[1].ListLine, "4K     200");

    // The bet keeps 4 characters; missing cards stay 0.
    EXPECT_EQ(hands[2].Bet, "1234");
    EXPECT_EQ(hands[2].Kind, "mSTR");
    EXPECT_EQ(hands[2].ListLine, "M  SF 1234");
    EXPECT_EQ(hands[2].Cards, (std::array<uint8_t, 7>{1, 2, 0, 0, 0, 0, 0}));
}

TEST(SpecialHands, OddRecordsHaveAClearOutcome)
{
    struct Case
    {
        std::string text;
        size_t records;
        std::string firstTime;
        std::string firstScore;
        // A shorter initialiser leaves the remaining cards 0, so {} means that all seven are
        // expected to be 0.
        std::array<uint8_t, 7> firstCards;
    };
    const Case cases[] = {
        {"", 0, "", "", {}},
        {";;;", 0, "", "", {}},
        // A "#" ends a sub-field; a record with fewer sub-fields leaves the rest empty.
        {"t#", 1, "t", "", {}},
        {"t#k#p#b#s#", 1, "t", "s", {}},
        {"t#k#p#b#s#1|2|3|4|5|6|7|8|9", 1, "t", "s", {1, 2, 3, 4, 5, 6, 7}},
        // Card values outside a byte become 0; a card text is read leniently.
        {"t#k#p#b#s#300|-1|x| 12|255|0|7", 1, "t", "s", {0, 0, 0, 12, 255, 0, 7}},
        // Sub-fields past the sixth are ignored.
        {"t#k#p#b#s#1#extra#more", 1, "t", "s", {1, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<SpecialHand> hands = lobby::parseSpecialHands(c.text);
        ASSERT_EQ(hands.size(), c.records) << c.text;
        // Without a record there is no hands[0] to compare; the count above was the whole check.
        if (hands.empty())
            continue;
        EXPECT_EQ(hands[0].Time, c.firstTime) << c.text;
        EXPECT_EQ(hands[0].Score, c.firstScore) << c.text;
        EXPECT_EQ(hands[0].Cards, c.firstCards) << c.text;
    }
}

TEST(SpecialHands, OneMessageKeepsAtMostAThousandRecords)
{
    // 1500 tiny records go past the limit in one message. The surplus is dropped while the records
    // up to the limit are kept; the message as a whole is not refused.
    std::string text;
    for (int i = 0; i < 1500; ++i)
        text += "t;";
    EXPECT_EQ(lobby::parseSpecialHands(text).size(), lobby::MaxSpecialHands);
}

// Swaps the window for a hook that counts calls and keeps the owner it was given, so the handler
// can run through the dispatcher without opening anything.
class SpecialHandsHandler : public ::testing::Test
{
  protected:
    ClientHarness h;
    int shown = 0;
    // A non-null marker that is never dereferenced. It lets the test tell "called with a null
    // owner" from "not called at all".
    QWidget* owner = reinterpret_cast<QWidget*>(1);

    void SetUp() override
    {
        Lobby::of(h.ctx).showSpecialHands = [this](ClientContext&, QWidget* lobbyWindow) {
            ++shown;
            owner = lobbyWindow;
        };
    }
};

TEST_F(SpecialHandsHandler, FillsRecordsFromOneAndShowsTheWindow)
{
    // The text after "c:" holds three records, which land in entries 1 to 3; with the unused entry
    // 0 the size is 4.
    MessageHandler::Dispatch(h.ctx, "c:a#jRF1#budi#5#1#1;b#SF1#ani#10#2#2;c#4K1#cici#25#3#3;");
    ASSERT_EQ(h.ctx.g.SpecialHands.size(), 4u); // entry 0 unused
    EXPECT_EQ(h.ctx.g.SpecialHands[1].ListLine, "JP RF    5");
    EXPECT_EQ(h.ctx.g.SpecialHands[2].Player, "ani");
    EXPECT_EQ(h.ctx.g.SpecialHands[3].Time, "c");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(owner, nullptr); // no lobby open

    // A table with no special hands: an empty list, not a record made of "c:".
    MessageHandler::Dispatch(h.ctx, "c:");
    // The three earlier records are gone and only the unused entry 0 is left. The window is still
    // shown for an empty list, hence the second call.
    EXPECT_EQ(h.ctx.g.SpecialHands.size(), 1u);
    EXPECT_EQ(shown, 2);
}
