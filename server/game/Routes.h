#pragma once
// Which handler takes a request, by the request's word. A route is registered beside its
// handler, from the request's definition (proto/Messages.h):
//
//   const Routes::Add<msg::BonusQuery> bonusQuery{{.handler = &onBonusQuery}};
//
// at namespace scope of the handler's file; the word is the definition's. The handlers that
// need Game's sessions, its players online, the password checks or the pushes are members of
// Game and routed from one table in Game.cpp, through the same registry. Game::received looks
// every request up here.

#include "game/Game.h"
#include "proto/MessageDefinition.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

// When a request is taken.
enum class Login
{
    Needed, // after login only
    Before, // before login only
    Either  // both (a registration for a friend comes after a login)
};

// What a request does to the database.
enum class Store
{
    Exclusive,      // reads and writes anything: waits for every other writer
    None,           // reads and writes nothing stored: no transaction
    OwnRows,        // changes only the asking player's own rows (Game::Owners)
    OwnRowsAndTable // those, and may take the free table its first field names
};

// What of its player's a request reads first, sent ahead of it with its savepoint and locks
// (RequestCommit::ReadAhead): a route's reads are these or'ed together.
namespace reads {
inline constexpr unsigned Seat = 1;
inline constexpr unsigned Round = 2;
inline constexpr unsigned Account = 4;
inline constexpr unsigned Table = 8;     // the table the player last asked to join
inline constexpr unsigned Chain = 16;    // that table's seed chain
inline constexpr unsigned NewRound = 32; // the id of a new round
} // namespace reads

struct Route
{
    using Handler = void (*)(Game::Context&);

    const char* word = nullptr; // the request's, from its definition (Routes::Add)
    Handler handler = nullptr;
    Login login = Login::Needed;
    Store store = Store::Exclusive;
    unsigned reads = 0;
};

class Routes
{
  public:
    // The longest word a route may have.
    static constexpr size_t MaxWord = 7;

    // The routes of this program: every registration adds to it. A function-local static, so
    // the handler files may register in any order of static initialisation.
    static Routes& registered();

    // Registers the route of the request M, with M's word: one object of this at namespace
    // scope beside the handler.
    template <msg::Definition M> struct Add
    {
        explicit Add(Route route)
        {
            static_assert(M::about.direction == msg::Direction::ToServer, "a route takes a request");
            route.word = M::about.word;
            registered().add(route);
        }
    };

    // Adds a route. A second route of one word, a word that is empty, not in lower case or
    // longer than MaxWord, or a route without a handler is a fatal error: the program does not
    // start.
    void add(const Route& route);
    // The route of a word (any case), or nullptr: a word without a route is not a request.
    const Route* find(std::string_view word) const;
    // Every route, in the order added.
    const std::vector<Route>& all() const { return routes_; }

  private:
    // A word of up to MaxWord characters as one number, in lower case, its length in the low
    // byte (never 0); nothing for a longer or empty word.
    static std::optional<uint64_t> key(std::string_view word);
    static size_t hash(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15u) >> 32); }
    void index();

    struct Slot
    {
        uint64_t key = 0; // 0: empty
        uint32_t route = 0;
    };
    std::vector<Route> routes_;
    // Open addressing, at most half full, so a lookup finds its word or an empty slot in a step
    // or two.
    std::vector<Slot> slots_;
    size_t mask_ = 0;
};

} // namespace game
