/*
 * Holds the program's message catalogue against the protocol's definitions, then feeds
 * assembleCatalogue good and faulty lists of registrations. The helpers return changed copies of
 * the program's own list, so a case can break one rule and keep the rest in order. The outcome is
 * read from two members: fault, empty on success, and entries, empty after a refusal.
 */
#include "app/Catalogue.h"
#include "net/CatalogueAssembly.h"
#include "net/HandlerRegistry.h"
#include "proto/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

using namespace MessageHandler;

namespace {

// Does nothing: the cases need a handler to register, and they read the fault without dispatching
// to it.
void planted(ConnectionContext&, const msg::Message&) {}

// Server messages left without a handler on purpose. Assembly needs the exact list: a word
// missing, repeated or also handled is a fault.
const std::vector<const char*> IgnoredWords = {"y", "gui"};

// The program's registrations, as its handlers made them.
std::vector<Registration> programs()
{
    return registrations();
}

// Compares the words' characters, not their pointers. A word that is not registered leaves the
// copy unchanged.
std::vector<Registration> without(std::string_view word)
{
    std::vector<Registration> out = programs();
    std::erase_if(out, [&](const Registration& r) { return r.word == word; });
    return out;
}

// Takes the list by value so that calls nest: with(without("h"), ...) replaces the registration of
// "h".
std::vector<Registration> with(std::vector<Registration> list, Registration extra)
{
    list.push_back(extra);
    return list;
}

} // namespace

// Every definition of both directions is in the program's catalogue once, in the definitions'
// order, and every server message has its handler but the ones ignored on purpose.
TEST(Catalogue, TheProgramsCatalogueHoldsEveryDefinitionWithItsHandler)
{
    const std::span<const CatalogueEntry> entries = catalogue();
    const std::vector<msg::DefinitionInfo>& definitions = msg::definitions();
    // Must stop the test on a mismatch, as the loop indexes both lists with the same i.
    ASSERT_EQ(entries.size(), definitions.size());
    for (size_t i = 0; i < definitions.size(); ++i) {
        const CatalogueEntry& e = entries[i];
        const msg::DefinitionInfo& d = definitions[i];
        const bool toClient = d.direction == msg::Direction::ToClient;
        EXPECT_STREQ(e.word, d.word);
        EXPECT_EQ(e.direction, toClient ? Direction::ToClient : Direction::ToServer) << d.word;
        EXPECT_STREQ(e.meaning, d.meaning);
        // A handler may use fewer fields than the definition has, but not more.
        EXPECT_LE(e.fields, static_cast<int>(d.fields.size())) << d.word;
        const bool ignored = std::any_of(IgnoredWords.begin(), IgnoredWords.end(),
                                         [&](const char* w) { return d.word == std::string_view(w); });
        EXPECT_EQ(e.handler != nullptr, toClient && !ignored) << d.word;
        if (toClient) {
            // Compares addresses: the lookup must give this very entry, not an equal one.
            EXPECT_EQ(findServerMessage(d.word), &e) << d.word;
        }
    }
}

TEST(Catalogue, TheOrderOfRegistrationDoesNotMatter)
{
    std::vector<Registration> reversed = programs();
    std::reverse(reversed.begin(), reversed.end());
    const AssembledCatalogue a = assembleCatalogue(programs(), IgnoredWords);
    const AssembledCatalogue b = assembleCatalogue(reversed, IgnoredWords);
    // Two refused lists would both have no entries and compare equal, so success is required
    // first.
    ASSERT_EQ(a.fault, "");
    ASSERT_EQ(b.fault, "");
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (size_t i = 0; i < a.entries.size(); ++i) {
        EXPECT_STREQ(a.entries[i].word, b.entries[i].word);
        EXPECT_EQ(a.entries[i].handler, b.entries[i].handler) << a.entries[i].word;
        EXPECT_EQ(a.entries[i].route, b.entries[i].route) << a.entries[i].word;
        EXPECT_EQ(a.entries[i].fields, b.entries[i].fields) << a.entries[i].word;
    }
}

TEST(Catalogue, AnIncompleteOrDoubledListIsRefusedNamingTheWord)
{
    struct Case
    {
        const char* what;
        std::vector<Registration> handled;
        std::vector<const char*> ignored;
        const char* word; // the word the fault names
    };
    const Case cases[] = {
        {"a server message without a handler", without("bnc"), IgnoredWords, "bnc"},
        {"a word handled twice", with(programs(), {"bnc", Route::Word, 1, &planted}), IgnoredWords, "bnc"},
        {"a word handled and ignored", programs(), {"y", "gui", "bnc"}, "bnc"},
        {"a word ignored twice", programs(), {"y", "gui", "y"}, "y"},
        {"an ignored word left out", programs(), {"y"}, "gui"},
        {"more fields used than defined", with(without("h"), {"h", Route::Word, 3, &planted}), IgnoredWords,
         "h"},
        // "kk" is a word of the other direction only.
        {"a handler of no server message", with(programs(), {"kk", Route::Word, 1, &planted}), IgnoredWords,
         "kk"},
        {"an ignored word of no server message", programs(), {"y", "gui", "zz"}, "zz"},
    };
    for (const Case& c : cases) {
        const AssembledCatalogue assembled = assembleCatalogue(c.handled, c.ignored);
        // The word is searched with its quotes, or a short one such as "y" could match inside
        // another word.
        EXPECT_NE(assembled.fault.find('"' + std::string(c.word) + '"'), std::string::npos)
            << c.what << ": " << assembled.fault;
        EXPECT_TRUE(assembled.entries.empty()) << c.what;
    }
}
