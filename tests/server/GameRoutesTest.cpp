// The routes of the requests: every request the protocol defines has one, a word is looked up
// in any case, a word without a route is ignored, and a second route of a word or a word that
// cannot be routed stops the program.
#include "GameFixture.h"

#include "game/Routes.h"
#include "proto/Messages.h"

#include <set>
#include <string>

namespace servertest {
namespace {

void noHandler(game::Game::Context&) {}
void otherHandler(game::Game::Context&) {}

game::Route routeOf(const char* word, game::Route::Handler handler = &noHandler)
{
    return {.word = word, .handler = handler};
}

TEST(GameRoutes, EveryRequestHasExactlyOneRoute)
{
    const game::Routes& routes = game::Routes::registered();
    std::set<std::string> requests;
    msg::forEachDefinition([&](const auto& m) {
        using M = std::remove_cvref_t<decltype(m)>;
        if (M::about.direction != msg::Direction::ToServer)
            return;
        requests.insert(M::about.word);
        const game::Route* route = routes.find(M::about.word);
        ASSERT_NE(route, nullptr) << M::about.word;
        EXPECT_STREQ(route->word, M::about.word);
    });
    // No route without a request, and none twice.
    std::multiset<std::string> routed;
    for (const game::Route& r : routes.all())
        routed.insert(r.word);
    EXPECT_EQ(routed, std::multiset<std::string>(requests.begin(), requests.end()));
}

TEST(GameRoutes, LookupIsByWholeWordInAnyCase)
{
    game::Routes routes;
    for (const char* word : {"y", "yy", "bnc", "his", "kdp", "abcdefg"})
        routes.add(routeOf(word));
    const struct
    {
        std::string_view word;
        const char* found; // nullptr: no route
    } cases[] = {
        {"y", "y"},
        {"Y", "y"},
        {"yy", "yy"},
        {"BnC", "bnc"},
        {"abcdefg", "abcdefg"},
        {"ABCDEFG", "abcdefg"},
        {"", nullptr},
        {"yyy", nullptr},
        {"bn", nullptr},
        {"bncx", nullptr},
        {"abcdefgh", nullptr}, // longer than any route can be
        {std::string_view("y\0", 2), nullptr},
        {"\xd9", nullptr}, // a byte that lowers to nothing routed
    };
    for (const auto& c : cases) {
        const game::Route* r = routes.find(c.word);
        EXPECT_STREQ(r ? r->word : nullptr, c.found) << c.word;
    }
}

TEST(GameRoutes, ManyRoutesAreAllFound)
{
    // Past the first size of the index: it grows and keeps every route.
    game::Routes routes;
    std::vector<std::string> words;
    for (char a = 'a'; a <= 'z'; ++a)
        for (const char* b : {"", "q", "qz"})
            words.push_back(std::string(1, a) + b);
    for (const std::string& w : words)
        routes.add(routeOf(w.c_str(), w.size() == 2 ? &otherHandler : &noHandler));
    ASSERT_EQ(routes.all().size(), words.size());
    for (const std::string& w : words) {
        const game::Route* r = routes.find(w);
        ASSERT_NE(r, nullptr) << w;
        EXPECT_EQ(r->word, w);
        EXPECT_EQ(r->handler, w.size() == 2 ? &otherHandler : &noHandler) << w;
    }
    EXPECT_EQ(routes.find("zqzq"), nullptr);
}

TEST(GameRoutesDeathTest, ARouteThatCannotBeTakenStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        game::Route route;
        const char* message;
    } cases[] = {
        {routeOf("bnc"), "\"bnc\" is routed twice"},
        {routeOf("bnc", &otherHandler), "\"bnc\" is routed twice"},
        {routeOf("BNC"), "cannot be routed"},
        {routeOf("Zz"), "cannot be routed"},
        {routeOf(""), "cannot be routed"},
        {routeOf(nullptr), "cannot be routed"},
        {routeOf("abcdefgh"), "cannot be routed"},
        {routeOf("tbc", nullptr), "\"tbc\" has no handler"},
    };
    for (const auto& c : cases)
        EXPECT_DEATH(
            {
                game::Routes routes;
                routes.add(routeOf("bnc"));
                routes.add(c.route);
            },
            c.message)
            << (c.route.word ? c.route.word : "(none)");
}

TEST_F(GameTest, WordsWithoutARouteAreIgnoredAndTheSessionGoesOn)
{
    const game::SessionId s = seated("ani", 481, 100000);
    const int64_t before = balance("ani") + credit("ani");
    for (const std::string& text : std::vector<std::string>{
             "x:1", "zz:", "yy:", "bncx:", "heartbeat:", std::string("y\0:", 3), "y y:"}) {
        EXPECT_TRUE(send(s, text).empty()) << text;
        EXPECT_EQ(ask(s, "y:"), "y:") << "after " << text;
    }
    EXPECT_EQ(balance("ani") + credit("ani"), before);
    // The word in any case is the request.
    EXPECT_EQ(ask(s, "Y:"), "y:");
    EXPECT_EQ(ask(s, "BNC:"), "bnc:0");
}

} // namespace
} // namespace servertest
