/*
 * Runs a game without network, real shuffling or waiting, so that a test can script every outcome.
 * A text goes in through send(), the game answers by way of the recording transport, and send()
 * hands back what that session got; ask() narrows this to a single answer, and login() and
 * seated() build on them. Cards and numbers are queued on the dealer before the request that uses
 * them. Balances, credits and ledger rows are read from the database and not from the game.
 */
#include "GameFixture.h"

#include "CardText.h"
#include "MoneyCheck.h"
#include "store/Accounts.h"
#include "store/Schema.h"

#include "proto/MessageText.h"

#include <algorithm>

namespace servertest {

game::Deck ScriptedDealer::shuffled()
{
    if (decks.empty())
        return game::orderedDeck();
    game::Deck d = decks.front();
    decks.pop_front();
    return d;
}

uint32_t ScriptedDealer::uniform(uint32_t bound)
{
    if (numbers.empty())
        return bound - 1;
    const uint32_t n = numbers.front();
    numbers.pop_front();
    // Keeps a scripted number below bound, as a real draw would be: 7 with a bound of 5 gives 2.
    return n % bound;
}

// Name a card at most once: the second loop adds every code from 1 to 54 not named, so a repeat
// would make the deck too long.
void ScriptedDealer::next(const std::string& text)
{
    std::vector<uint8_t> front;
    std::istringstream in(text);
    std::string t;
    while (in >> t)
        front.push_back(cardtext::code(t));
    game::Deck d{};
    size_t n = 0;
    for (uint8_t c : front)
        d[n++] = c;
    for (uint8_t c = 1; c <= 54; ++c)
        if (std::find(front.begin(), front.end(), c) == front.end())
            d[n++] = c;
    decks.push_back(d);
}

void HeldPasswordWork::check(std::string hash, std::string password, std::function<void(bool)> done)
{
    // The check itself is done here and now; only handing over its result waits for finishAll().
    const bool ok = store::verifyPassword(hash, password);
    held.push_back({std::move(hash), [ok, done = std::move(done)] { done(ok); }});
    ++started;
}

void HeldPasswordWork::hash(std::string password, store::PwhashLimits limits,
                            std::function<void(std::string)> done)
{
    held.push_back({{}, [h = store::hashPassword(password, limits), done = std::move(done)] { done(h); }});
}

void HeldPasswordWork::finishAll()
{
    // Moved out first, because a finish may start new work, which would change the deque during
    // the loop.
    auto jobs = std::move(held);
    held.clear();
    for (auto& job : jobs)
        job.finish();
}

GameTest::GameTest()
{
    db_ = std::make_unique<store::Db>(database_.address());
    store::migrate(*db_);
    settings_.pwhash = {1, 8192};
    settings_.announcement = "Halo";
    // The clock reads now_ through this, so a test that moves now_ moves the game's time at once.
    game_ = std::make_unique<game::Game>(
        *db_, transport_, dealer_, [this] { return now_; }, settings_);
}

int64_t GameTest::addPlayer(const std::string& name, int64_t balance, const std::string& password)
{
    return store::addUser(*db_, name, password, balance, settings_.pwhash, now_).id;
}

game::SessionId GameTest::connect(const std::string& address)
{
    const game::SessionId s = nextSession_++;
    game_->opened(s, address);
    return s;
}

game::SessionId GameTest::login(const std::string& name, const std::string& password)
{
    const game::SessionId s = nextSession_++;
    game_->opened(s);
    send(s, "i:" + name + ";" + password + ";36;mesin;kelvira");
    return s;
}

std::vector<std::string> GameTest::send(game::SessionId s, const std::string& text)
{
    // Clears this session only; texts that other sessions receive stay recorded for the test to
    // look at.
    transport_.sent[s].clear();
    game_->received(s, text);
    const auto& got = transport_.sent[s];
    return {got.begin(), got.end()};
}

bool GameTest::isPush(const std::string& text)
{
    // The colon is part of the prefix, so "t:" does not take in a "tbc:" text. A stored chat reply
    // ("s:") is not listed and counts as an answer in ask().
    for (const char* push : {"t:", "ma:", "lc:", "rdp:"})
        if (text.rfind(push, 0) == 0)
            return true;
    return false;
}

std::string GameTest::ask(game::SessionId s, const std::string& text)
{
    std::vector<std::string> got = send(s, text);
    std::erase_if(got, isPush);
    EXPECT_EQ(got.size(), 1u) << "answers to " << text;
    return got.empty() ? std::string() : got.front();
}

game::SessionId GameTest::seated(const std::string& name, int table, int64_t balance)
{
    addPlayer(name, balance);
    const game::SessionId s = login(name);
    EXPECT_EQ(ask(s, "b:" + std::to_string(table) + ";" + name), "b:1");
    ask(s, "v:");
    return s;
}

int64_t GameTest::balance(const std::string& name)
{
    return store::findAccount(*db_, name)->balance;
}

int64_t GameTest::credit(const std::string& name)
{
    const auto a = store::findAccount(*db_, name);
    store::Stmt s = db_->query("SELECT credit FROM seats WHERE account_id = ?");
    s.bind(1, a->id);
    return s.step() ? s.integer(0) : 0;
}

int GameTest::ledgerCount(const char* kind)
{
    store::Stmt s = db_->query("SELECT COUNT(*) FROM ledger WHERE kind = ?");
    s.bind(1, kind);
    s.step();
    return static_cast<int>(s.integer(0));
}

void GameTest::expectMoneyAddsUp()
{
    // Qualified, as the plain name would call this method again without end.
    servertest::expectMoneyAddsUp(*db_);
}

std::vector<std::string> fields(const std::string& text)
{
    std::vector<std::string> out;
    const std::optional<msg::Message> m = msg::Split(text);
    if (!m)
        return out;
    out.push_back(m->word);
    // Absent fields get an entry too, so a text that splits can be indexed up to MaxFields. One
    // that does not split gives an empty vector.
    for (int i = 1; i <= msg::MaxFields; ++i)
        out.push_back(m->field(i));
    return out;
}

} // namespace servertest
