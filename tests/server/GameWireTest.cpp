// The game against the recorded client texts (tests/proto/data/wire-frames.txt): every request
// the definitions know is routed (counted under its word), and every text the game answers or
// pushes reads through its definition and composes to the same bytes.
#include "GameFixture.h"
#include "proto/WireFrames.h"

#include <map>

namespace servertest {
namespace {

// Before login only these; everything else after it.
bool beforeLogin(const std::string& word)
{
    return word == "i" || word == "rb" || word == "rx";
}

TEST_F(GameTest, EveryRecordedRequestIsRoutedAndEveryAnswerReadsBack)
{
    addPlayer("budi", 1'000'000);
    addPlayer("ani", 1'000'000);
    std::map<std::string, std::string> firstOf; // word: its first recorded client text
    for (const wire::Recorded& r : wire::recorded())
        if (r.direction == msg::Direction::ToServer)
            firstOf.emplace(r.word, r.text);

    std::vector<std::string> answers;
    const auto collect = [&](const std::vector<std::string>& got) {
        answers.insert(answers.end(), got.begin(), got.end());
    };
    const game::SessionId player = login("budi");
    collect(send(player, "b:481;budi"));
    for (const auto& [word, text] : firstOf)
        if (!beforeLogin(word) && word != "kk")
            collect(send(player, text));
    collect(send(player, firstOf.at("kk"))); // the session ends
    // The recorded login is budi's: a second login, last.
    for (const auto& [word, text] : firstOf)
        if (beforeLogin(word))
            collect(send(connect("10.0.0.9"), text));

    for (const msg::DefinitionInfo& d : msg::definitions())
        EXPECT_TRUE(d.direction == msg::Direction::ToClient || game_->metrics().requests().count(d.word))
            << "\"" << d.word << "\" was not routed";
    ASSERT_FALSE(answers.empty());
    for (const std::string& text : answers)
        EXPECT_EQ(wire::recomposed(msg::Direction::ToClient, text), text);
}

} // namespace
} // namespace servertest
