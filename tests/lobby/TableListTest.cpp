// Reading the table list "a" and its handler without a window.
#include "lobby/TableList.h"
#include "ListText.h"
#include "app/Catalogue.h"
#include "lobby/LobbyHandlers.h"
#include "lobby/MarkWords.h"
#include "net/Dispatcher.h"
#include "support/ClientHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using lobbytest::Line;
using lobbytest::ListLine;

namespace {

MarkWordTable markWordTable()
{
    MarkWordTable words;
    Constants::InitMarkWords(words);
    return words;
}

} // namespace

TEST(TableList, ReadsEveryCompleteLine)
{
    const std::string text =
        ListLine({12, 0, "Budi", 20000, 5000, 2000, 500, "BFj/"}) + ListLine({13, 2, "", 0, 0, 0, 0, ""}) +
        ListLine({14, 1, "", 32767, 6240, 79, 1, "q"}) + "15.2..0F0F0F0F.B"; // no carriage return: not a line
    const auto rows = lobby::parseTableList(text, markWordTable());
    ASSERT_EQ(rows.size(), 3u);

    const TableEntry& a = rows[0].entry;
    EXPECT_EQ(a.TableNo, "12");
    EXPECT_EQ(rows[0].status, 0);
    EXPECT_EQ(a.Occupant, "Budi");
    EXPECT_EQ(a.Royal, 20000);
    EXPECT_EQ(a.FiveKind, 5000);
    EXPECT_EQ(a.StrFlush, 2000);
    EXPECT_EQ(a.FourKind, 500);
    EXPECT_EQ(a.Marks, "ROYAL 5K jpSTR /");

    EXPECT_EQ(rows[1].entry.Occupant, "");
    EXPECT_EQ(rows[1].entry.Royal, 0);
    EXPECT_EQ(rows[1].entry.Marks, "/");
    EXPECT_EQ(rows[2].status, 1);
    EXPECT_EQ(rows[2].entry.Royal, 32767);
    EXPECT_EQ(rows[2].entry.FiveKind, 6240);
    EXPECT_EQ(rows[2].entry.StrFlush, 79);
    EXPECT_EQ(rows[2].entry.FourKind, 1);
    EXPECT_EQ(rows[2].entry.Marks, "jp4Kf");
}

TEST(TableList, BadLinesAndFiguresHaveAClearOutcome)
{
    const MarkWordTable words = markWordTable();
    struct Case
    {
        std::string line;
        size_t rows;
        std::string tableNo;
        int royal, fiveKind, fourKind;
        std::string marks;
    };
    const Case cases[] = {
        // Table number read leniently and written back in decimal.
        {" 007x.2..000000000.\r", 1, "7", 0, 0, 0, "/"},
        // Figures too large for 16 bits are clamped; a short figure field leaves the rest 0.
        {"1.2..~~~~~~~~~.B\r", 1, "1", 32767, 6240, 6240, "ROYAL"},
        {"1.2..5.B\r", 1, "1", 5, 0, 0, "ROYAL"},
        // Characters below "0" count negative, as the number coding has it.
        {"1.2..00/000000.\r", 1, "1", -1, 0, 0, "/"},
        // A bad mark code makes the cell "/".
        {"1.2..000000000.B~\r", 1, "1", 0, 0, 0, "/"},
        // Lines with fewer than five fields, and empty lines, are skipped.
        {"1.2.budi\r", 0, "", 0, 0, 0, ""},
        {"\r\r", 0, "", 0, 0, 0, ""},
        // Extra fields are ignored.
        {"3.0.ani.000000000.B.extra\r", 1, "3", 0, 0, 0, "ROYAL"},
        // A line feed is not a line end.
        {"1.2..000000000.\n", 0, "", 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const auto rows = lobby::parseTableList(c.line, words);
        ASSERT_EQ(rows.size(), c.rows) << c.line;
        if (rows.empty())
            continue;
        EXPECT_EQ(rows[0].entry.TableNo, c.tableNo) << c.line;
        EXPECT_EQ(rows[0].entry.Royal, c.royal) << c.line;
        EXPECT_EQ(rows[0].entry.FiveKind, c.fiveKind) << c.line;
        EXPECT_EQ(rows[0].entry.FourKind, c.fourKind) << c.line;
        EXPECT_EQ(rows[0].entry.Marks, c.marks) << c.line;
    }
}

TEST(TableList, NameColourByStatusAndOwnName)
{
    using lobby::NameColour;
    struct Case
    {
        int status;
        const char* occupant;
        NameColour colour;
    };
    const Case cases[] = {
        {0, "ani", NameColour::Blue},  {0, "budi", NameColour::Red}, {0, "Budi", NameColour::Blue},
        {1, "budi", NameColour::Grey}, {2, "", NameColour::Black},   {7, "ani", NameColour::Black},
        {-1, "", NameColour::Black},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lobby::nameColourOf(c.status, c.occupant, "budi"), c.colour) << c.status << c.occupant;
}

TEST(TableList, CellTexts)
{
    const TableEntry e{"12", "BuDi", 20000, -3, 0, 500, "/"};
    const std::vector<std::string> expected = {" 12", " budi", "20000 ", "-3 ", "0 ", "500 ", " /"};
    EXPECT_EQ(lobby::cellTexts(e), expected);
}

class TableListHandler : public ::testing::Test
{
  protected:
    ClientHarness h;
};

TEST_F(TableListHandler, ShortTextIsANoticeAndChangesNothing)
{
    h.ctx.g.TableList.assign(2, TableEntry{});
    h.ctx.g.TableList[1].TableNo = "9";
    const std::string notice(99, 'x');
    MessageHandler::Dispatch(h.ctx, "a:" + notice);
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, notice);
    EXPECT_EQ(h.boxes[0].style, 48);
    EXPECT_EQ(h.boxes[0].title, "Info");
    ASSERT_EQ(h.ctx.g.TableList.size(), 2u);
    EXPECT_EQ(h.ctx.g.TableList[1].TableNo, "9");

    MessageHandler::Dispatch(h.ctx, "a:");
    MessageHandler::OnTableList(h.ctx, std::string("a"));
    ASSERT_EQ(h.boxes.size(), 3u);
    EXPECT_EQ(h.boxes[2].text, "");
}

TEST_F(TableListHandler, ListOfAHundredCharactersRebuildsTableListFromRowOne)
{
    // Mark words come from start-up; the handler fills them when that has not run.
    std::string list = ListLine({7, 0, "ani", 1, 2, 3, 4, "B"});
    while (list.size() < 100)
        list += ListLine({static_cast<int>(8 + list.size() % 50), 2, "", 0, 0, 0, 0, ""});
    list.resize(100); // the cut line has no carriage return and is dropped
    const size_t complete = static_cast<size_t>(std::count(list.begin(), list.end(), '\r'));

    MessageHandler::Dispatch(h.ctx, "A:" + list);
    EXPECT_TRUE(h.boxes.empty());
    ASSERT_EQ(h.ctx.g.TableList.size(), complete + 1);
    EXPECT_EQ(h.ctx.g.TableList[1].TableNo, "7");
    EXPECT_EQ(h.ctx.g.TableList[1].Occupant, "ani");
    EXPECT_EQ(h.ctx.g.TableList[1].Marks, "ROYAL");
    EXPECT_EQ(h.ctx.g.MarkWords[48], "jp4Kf");
}
