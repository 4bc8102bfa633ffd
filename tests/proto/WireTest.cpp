// The recorded texts of every message (tests/proto/data/wire-frames.txt, as the server and the
// client composed them before the messages had one definition) read through the definitions and
// composed again: the reader on the other side gets every field, and the composer writes the
// same bytes.
#include "WireFrames.h"
#include "proto/Messages.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using wire::recorded;
using wire::Recorded;

// Reads a recorded text through its definition and composes it again.
struct RoundTrip
{
    bool defined = false;
    bool withinLimits = false;
    std::string composed;
};
RoundTrip roundTrip(const Recorded& r)
{
    RoundTrip out;
    msg::forEachDefinition([&]<class M>(const M&) {
        if (M::about.direction != r.direction || r.word != M::about.word)
            return;
        const std::optional<M> m = msg::read<M>(r.text);
        if (!m)
            return;
        out.defined = true;
        out.withinLimits = msg::withinLimits(*m);
        out.composed = msg::compose(*m);
    });
    return out;
}

TEST(WireTest, EveryRecordedTextComposesToTheSameBytes)
{
    ASSERT_GT(recorded().size(), 100u) << "the recorded texts did not load";
    for (const Recorded& r : recorded()) {
        const RoundTrip t = roundTrip(r);
        ASSERT_TRUE(t.defined) << "line " << r.line << ": no definition of \"" << r.word << "\"";
        EXPECT_EQ(t.composed, r.text) << "line " << r.line;
        EXPECT_TRUE(t.withinLimits) << "line " << r.line << ": " << r.text.substr(0, 80);
    }
}

TEST(WireTest, EveryDefinitionHasARecordedText)
{
    std::set<std::pair<msg::Direction, std::string>> seen;
    for (const Recorded& r : recorded())
        seen.emplace(r.direction, r.word);
    for (const msg::DefinitionInfo& d : msg::definitions()) {
        if (d.direction == msg::Direction::ToClient && std::string_view(d.word) == "gui")
            continue; // the client ignores it; this server never sends it
        EXPECT_TRUE(seen.count({d.direction, d.word}))
            << (d.direction == msg::Direction::ToClient ? "server" : "client") << " \"" << d.word
            << "\" has no recorded text";
    }
}

TEST(WireTest, OneDefinitionPerWordAndDirection)
{
    std::set<std::pair<msg::Direction, std::string>> words;
    for (const msg::DefinitionInfo& d : msg::definitions()) {
        EXPECT_TRUE(words.emplace(d.direction, d.word).second) << d.word;
        for (const msg::FieldInfo& f : d.fields)
            EXPECT_TRUE(f.kind != msg::Kind::Rest || &f == &d.fields.back())
                << d.word << ": a Rest field comes last";
    }
}

// What the reader of each side gets from texts the other side composed.
TEST(WireTest, TheReaderGetsTheFieldsTheComposerWrote)
{
    const auto login = msg::read<msg::LoginAnswer>("i:4;100;900;Halo;481;10;20000;5000;2000;500");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->outcome, "4");
    EXPECT_EQ(login->credit.val(), 100);
    EXPECT_EQ(login->notice, "Halo");
    EXPECT_EQ(login->tableNo.whole(rooms::FirstTable, rooms::LastTable), 481);
    EXPECT_EQ(login->fourKindFigure.valInt(), 500);

    // A refusal has four fields; the later ones read empty and are not written back.
    const auto refusal = msg::read<msg::LoginAnswer>("i:0;0;0;Username atau password salah");
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->tableNo.empty());
    EXPECT_EQ(msg::compose(*refusal), "i:0;0;0;Username atau password salah");
    EXPECT_EQ(msg::compose(msg::LoginAnswer{.outcome = 2, .credit = 0, .balance = 5, .notice = ""}),
              "i:2;0;5;");

    // The chat line keeps its ";": the line is the rest of the text.
    const auto chat = msg::read<msg::ChatSend>("s:budi;Operator;deposit 50rb; sudah masuk?");
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->operatorName, "Operator");
    EXPECT_EQ(chat->line, "deposit 50rb; sudah masuk?");

    // A word read in lower case; a text of another word or none is not read.
    EXPECT_TRUE(msg::read<msg::BonusQuery>("BNC:"));
    EXPECT_FALSE(msg::read<msg::BonusQuery>("tbc:"));
    EXPECT_FALSE(msg::read<msg::BonusQuery>("bnc"));

    // Numbers: lenient reading, limits where the reader asks for them.
    const auto join = msg::read<msg::JoinTable>("b: 48x1;ani");
    ASSERT_TRUE(join);
    EXPECT_EQ(join->tableNo.valInt(), 48);
    EXPECT_FALSE(msg::read<msg::JoinTable>("b:601;ani")->tableNo.whole(rooms::FirstTable, rooms::LastTable));
    EXPECT_FALSE(msg::withinLimits(*msg::read<msg::JoinTable>("b:601;ani")));
    EXPECT_FALSE(msg::withinLimits(*msg::read<msg::JoinTable>("b:99999999999999999999999;ani")));
    EXPECT_FALSE(msg::withinLimits(*msg::read<msg::RoundResult>("e:0;;x;")));
}

TEST(WireTest, CompileTimeFieldCounts)
{
    static_assert(msg::fieldCountOf(msg::Direction::ToServer, "bnc") == 0);
    static_assert(msg::fieldCountOf(msg::Direction::ToClient, "e") == 17);
    static_assert(msg::fieldCountOf(msg::Direction::ToClient, "zz") == -1);
    EXPECT_EQ(msg::findDefinition(msg::Direction::ToServer, "rb")->fields.size(), 9u);
}

} // namespace
