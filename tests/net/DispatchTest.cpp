/*
 * Follows an incoming text from its command word to the effect of its handler. The resolve tests
 * stop at the lookup, which picks a catalogue entry and keeps the text as it came, so fields are
 * cut from the original. The notice tests go on through Dispatch and read the recorded boxes and
 * the end of the program; the last test reads the log.
 */
#include "app/Catalogue.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "proto/Messages.h"

#include "support/ClientHarness.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using MessageHandler::resolve;

TEST(Dispatch, PrefixRoutingIgnoresCaseAndHandsTheRestAfterThePrefix)
{
    struct Case
    {
        const char* text;
        const char* word;
        const char* rest; // the definition's one field: what follows the prefix
    };
    // The rest stays whole: semicolons do not split it, and in the last row neither the carriage
    // return nor the second "a:" starts another message.
    const Case cases[] = {
        {"a:500;x", "a", "500;x"}, {"A:500;x", "a", "500;x"}, {"b:1;2", "b", "1;2"},
        {"C:7", "c", "7"},         {"d:1;2;3", "d", "1;2;3"}, {"D:9", "d", "9"},
        {"his:1;2", "his", "1;2"}, {"HIS:x", "his", "x"},     {"b:0\ra:1.2", "b", "0\ra:1.2"},
    };
    for (const Case& c : cases) {
        auto r = resolve(c.text);
        ASSERT_TRUE(r) << c.text;
        EXPECT_STREQ(r->entry->word, c.word) << c.text;
        EXPECT_EQ(r->message.text, c.text) << c.text;
        EXPECT_EQ(msg::restFrom(r->message.text, 1), c.rest) << c.text;
    }
    EXPECT_EQ(msg::read<msg::StepCards>(resolve("D:9")->message).cards, "9");
    EXPECT_EQ(msg::read<msg::History>(resolve("his:1;2")->message).rounds, "1;2");
}

TEST(Dispatch, WordRoutingLowerCasesTheWord)
{
    auto au = resolve("AU:1;2;3");
    ASSERT_TRUE(au);
    EXPECT_STREQ(au->entry->word, "au");
    // Fields count from 1 after the command word, so field 3 of "1;2;3" is "3".
    EXPECT_EQ(au->message.field(3), "3");

    // 24 semicolons are still accepted; the text with 25 in the next test is not.
    auto pg = resolve("pg:" + std::string(24, ';'));
    ASSERT_TRUE(pg);
    EXPECT_STREQ(pg->entry->word, "pg");
}

TEST(Dispatch, IgnoredTexts)
{
    std::string too_many = "e:";
    for (int i = 0; i < 25; ++i)
        too_many += "1;";
    too_many += "x";
    // "ab:1" begins with the letter of a prefix message, but the colon must follow directly for
    // "a" to match.
    for (const std::string& t : {std::string("no colon"), std::string(":x"), std::string("zz:1"),
                                 std::string("ab:1"), too_many, std::string("")})
        EXPECT_FALSE(resolve(t)) << t;
}

TEST(Dispatch, EveryServerWordIsInTheCatalogueOnce)
{
    int count = 0;
    for (const auto& e : MessageHandler::catalogue()) {
        if (e.direction != MessageHandler::Direction::ToClient)
            continue;
        ++count;
        // Comparing addresses also finds doubles: of two entries with one word, the lookup can
        // return only one, and the other fails here.
        EXPECT_EQ(MessageHandler::findServerMessage(e.word), &e) << e.word;
    }
    // Every server message the protocol defines.
    constexpr int defined = []<class... M>(std::tuple<M...>*) {
        // Counts at compile time over the tuple's types. The null pointer only carries the type
        // and is never dereferenced.
        return ((M::about.direction == msg::Direction::ToClient ? 1 : 0) + ...);
    }(static_cast<msg::All*>(nullptr));
    EXPECT_EQ(count, defined);
}

// The notices "m" and "u".
class NoticeTest : public ::testing::Test
{
  protected:
    ClientHarness h;
};

TEST_F(NoticeTest, NoticeM)
{
    // The first field selects the outcome: 0 shows the text and goes on, 1 also closes the music
    // and ends the program, and 5 does nothing.
    MessageHandler::Dispatch(h.ctx, "m:5;nothing");
    EXPECT_TRUE(h.boxes.empty());

    MessageHandler::Dispatch(h.ctx, "m:0;Meja penuh");
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Meja penuh");
    EXPECT_EQ(h.boxes[0].title, "Informasi");
    EXPECT_EQ(h.boxes[0].style, 16);
    EXPECT_FALSE(h.ctx.programEnded());

    bool musicClosed = false;
    h.ctx.closeMusicPlayer = [&] { musicClosed = true; };
    MessageHandler::Dispatch(h.ctx, "m:1;Server ditutup");
    ASSERT_EQ(h.boxes.size(), 2u);
    EXPECT_EQ(h.boxes[1].style, 64);
    EXPECT_TRUE(musicClosed);
    EXPECT_TRUE(h.ctx.programEnded());
    EXPECT_EQ(h.quitCount, 1);
}

TEST_F(NoticeTest, NoticeU)
{
    struct Case
    {
        const char* text;
        const char* shown;
        int style;
        const char* title;
    };
    // The second field sets the style; with "1" the first letter is also raised to upper case.
    const Case cases[] = {
        {"u:saldo anda cukup;", "saldo anda cukup", 64, "Kelvira"},
        {"u:saldo anda cukup;1", "Saldo anda cukup", 48, "Kelvira"},
    };
    for (const Case& c : cases) {
        h.boxes.clear();
        MessageHandler::Dispatch(h.ctx, c.text);
        ASSERT_EQ(h.boxes.size(), 1u) << c.text;
        EXPECT_EQ(h.boxes[0].text, c.shown);
        EXPECT_EQ(h.boxes[0].style, c.style);
        EXPECT_EQ(h.boxes[0].title, c.title);
    }
    h.boxes.clear();
    MessageHandler::Dispatch(h.ctx, "u:hi;7");
    EXPECT_TRUE(h.boxes.empty());
    EXPECT_FALSE(h.ctx.programEnded());
}

TEST_F(NoticeTest, ForcedExitStopsTheConnectionAndEnds)
{
    ASSERT_TRUE(h.connect());
    // Started here so that finding it stopped afterwards proves something.
    h.ctx.temp().Timer_HB.start();
    h.server.send("u:anda login dari tempat lain;2");
    ASSERT_TRUE(ClientHarness::waitFor([&] { return h.ctx.programEnded(); }));
    // A single box: closing the socket ourselves must not add the notice of a lost connection.
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Anda login dari tempat lain");
    EXPECT_EQ(h.boxes[0].title, "PERHATIAN");
    EXPECT_EQ(h.boxes[0].style, 48);
    EXPECT_TRUE(h.ctx.g.ConnectionClosing);
    EXPECT_FALSE(h.ctx.temp().Timer1.isActive());
    EXPECT_FALSE(h.ctx.temp().Timer_HB.isActive());
    EXPECT_EQ(h.ctx.temp().Winsock1.state(), platform::SocketControl::State::Closed);
}

TEST(Dispatch, AFaultInAHandlerIsLoggedByItsCommandWordOnly)
{
    ClientHarness h;
    LogCapture log;
    // A table number beyond 32 bits makes the resume handler give up; field 15 is a text.
    MessageHandler::Dispatch(h.ctx, "j:99999999999;1|2;0;0;0;0;1;0;0;0;0;0;0;10;rahasia budi");
    // A word ignored on purpose is no fault, so the log still holds one line.
    MessageHandler::Dispatch(h.ctx, "y:");

    const std::vector<std::string> lines = log.of("kelvira.net.dispatch");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"j\""), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("rahasia"), std::string::npos) << lines[0];
    // Part of the number is enough to show that the message's content leaked into the log.
    EXPECT_EQ(lines[0].find("99999"), std::string::npos) << lines[0];
}
