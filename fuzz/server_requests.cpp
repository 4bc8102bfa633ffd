// Fuzzes the game server's request handling: sequences of requests from two seated players
// and one stranger, as text lines or as a raw frame stream. After every input the money must
// still add up; a failure traps.
//
// Input: the first byte picks the mode. Even: lines, each starting with a byte that picks the
// session and (often) the command word, the rest of the line its fields. Every request is also
// read through its message definition, which must compose back to what it read. Odd: the rest is a
// byte stream cut into frames for the first player's session.
#include "DefinitionCheck.h"
#include "game/Dealer.h"
#include "game/Game.h"
#include "proto/Frame.h"
#include "store/Accounts.h"
#include "store/Db.h"
#include "store/Schema.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class NullTransport : public game::Transport
{
  public:
    void deliver(game::SessionId, const std::string& text) override
    {
        if (text.size() > static_cast<size_t>(frame::MaxPayload))
            __builtin_trap();
    }
    void close(game::SessionId) override {}
};

// Cards and chance from a small generator seeded by each input.
class FuzzDealer : public game::Dealer
{
  public:
    game::Deck shuffled() override
    {
        game::Deck d = game::orderedDeck();
        for (uint32_t i = 53; i > 0; --i)
            std::swap(d[i], d[next() % (i + 1)]);
        return d;
    }
    uint32_t uniform(uint32_t bound) override { return bound <= 1 ? 0 : next() % bound; }
    uint32_t state = 1;

  private:
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

struct World
{
    World()
    {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        db = std::make_unique<store::Db>(":memory:");
        store::migrate(*db);
        game::Settings settings;
        settings.pwhash = {1, 8192};
        store::addUser(*db, "ani", "rahasia1", 10'000'000, settings.pwhash, now);
        store::addUser(*db, "budi", "rahasia1", 10'000'000, settings.pwhash, now);
        game = std::make_unique<game::Game>(
            *db, transport, dealer, [this] { return now; }, settings);
        for (game::SessionId s = 1; s <= 3; ++s)
            game->opened(s);
        game->received(1, "i:ani;rahasia1;36;m;kelvira");
        game->received(2, "i:budi;rahasia1;36;m;kelvira");
        game->received(1, "b:1;ani");
        game->received(2, "b:481;budi");
    }

    // Every balance, credit and stake equals the sum of its ledger rows.
    bool moneyAddsUp()
    {
        store::Stmt s = db->query(
            "SELECT COUNT(*) FROM accounts a WHERE a.balance <> COALESCE((SELECT SUM(d_balance) FROM ledger "
            "WHERE account_id = a.id), 0) OR COALESCE((SELECT credit FROM seats WHERE account_id = a.id), 0) "
            "<> "
            "COALESCE((SELECT SUM(d_credit) FROM ledger WHERE account_id = a.id), 0) OR COALESCE((SELECT "
            "SUM(stake) FROM rounds WHERE account_id = a.id AND state <> 9), 0) <> COALESCE((SELECT "
            "SUM(d_stake) FROM ledger WHERE account_id = a.id), 0)");
        return s.step() && s.integer(0) == 0;
    }

    int64_t now = 1'700'000'000;
    NullTransport transport;
    FuzzDealer dealer;
    std::unique_ptr<store::Db> db;
    std::unique_ptr<game::Game> game;
    int inputs = 0;
};

const char* const GameWords[] = {"n:", "d:",  "e:", "f:ani;1;", "g:ani;1;", "f:budi;481;", "g:budi;481;",
                                 "v:", "w:",  "m:", "b:",       "a:",       "c:",          "his:",
                                 "y:", "kk:", "i:", "d:2",      "d:3",      "d:4",         "e:4"};

// The game words above (first, so the picks of older inputs stay), then every other request the
// definitions know: the bank, the account and the chat.
const std::vector<std::string>& words()
{
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out(std::begin(GameWords), std::end(GameWords));
        for (const msg::DefinitionInfo& d : msg::definitions()) {
            const std::string word = std::string(d.word) + ":";
            if (d.direction == msg::Direction::ToServer &&
                std::find(out.begin(), out.end(), word) == out.end())
                out.push_back(word);
        }
        return out;
    }();
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<World> world;
    // A fresh world now and then keeps the ledger small and the runs fast.
    if (!world || ++world->inputs > 2000)
        world = std::make_unique<World>();
    World& w = *world;
    if (size == 0)
        return 0;
    w.dealer.state = 1u + data[0];
    if (data[0] % 2) {
        frame::Reader reader;
        reader.append(reinterpret_cast<const char*>(data + 1), size - 1);
        std::string text;
        while (reader.next(text) == frame::Reader::Status::Message) {
            checkThroughDefinition(msg::Direction::ToServer, text);
            w.game->received(1, text);
        }
    } else {
        size_t i = 1;
        while (i < size) {
            const uint8_t head = data[i++];
            size_t end = i;
            while (end < size && data[end] != '\n')
                ++end;
            std::string text(reinterpret_cast<const char*>(data + i), end - i);
            const size_t pick = head >> 2;
            if (pick < words().size())
                text = words()[pick] + text;
            checkThroughDefinition(msg::Direction::ToServer, text);
            const game::SessionId session = 1 + head % 3;
            if (head % 4 == 3) {
                w.now += 3600; // time passes: idle notices, hung credit, stale connections
                w.game->tick();
            }
            w.game->received(session, text);
            i = end + 1;
        }
    }
    if (!w.moneyAddsUp())
        __builtin_trap();
    return 0;
}
