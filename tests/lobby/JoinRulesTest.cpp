// The status text and the checks of "Pilih".
#include "lobby/JoinRules.h"
#include "model/Globals.h"

#include <gtest/gtest.h>

#include <climits>

TEST(JoinRules, CreditStatus)
{
    struct Case
    {
        int32_t balance, tableCredit;
        const char* text;
        bool canChoose;
    };
    // Choosing needs balance plus table credit above zero: -50 + 60 = 10 is enough, -10 + 5 = -5
    // is not. The text shows the balance alone. The last two rows need a sum wider than 32 bits:
    // wrapped, twice INT32_MAX would be -2 and twice INT32_MIN would be 0.
    const Case cases[] = {
        {1500, 0, " Credit = 1500", true},
        {0, 20, " Credit = 0", true},
        {-50, 60, " Credit = -50", true},
        {0, 0, " Tidak ada deposit!", false},
        {-10, 5, " Tidak ada deposit!", false},
        // The sum does not wrap round.
        {INT32_MAX, INT32_MAX, " Credit = 2147483647", true},
        {INT32_MIN, INT32_MIN, " Tidak ada deposit!", false},
    };
    for (const Case& c : cases) {
        Globals g;
        g.Balance = c.balance;
        g.TableCredit = c.tableCredit;
        const lobby::CreditStatus s = lobby::creditStatusOf(g);
        EXPECT_EQ(s.text, c.text) << c.balance << " " << c.tableCredit;
        EXPECT_EQ(s.canChoose, c.canChoose) << c.balance << " " << c.tableCredit;
    }
}

TEST(JoinRules, ChecksInOrder)
{
    using lobby::JoinCheck;
    struct Case
    {
        int32_t balance, tableCredit;
        int currentTable;
        int row;
        JoinCheck check;
    };
    // The first failing check decides, in the order money, credit on another table, row, occupant.
    // Table credit counts as money, so a balance of 0 with credit 50 passes the first check.
    const Case cases[] = {
        {100, 0, 0, 1, JoinCheck::Join},
        {0, 0, 0, 1, JoinCheck::NoCredit},
        {0, 0, 3, 2, JoinCheck::NoCredit}, // no money comes first
        {0, 50, 3, 1, JoinCheck::CreditOnAnotherTable},
        {100, 50, 3, 0, JoinCheck::CreditOnAnotherTable}, // even with no row chosen
        {0, 50, 0, 1, JoinCheck::Join},                   // table credit but seated nowhere
        {100, 0, 3, 1, JoinCheck::Join},                  // seated without credit
        {100, 0, 0, 0, JoinCheck::NoRow},
        {100, 0, 0, 3, JoinCheck::NoRow}, // beyond the list
        {100, 0, 0, -1, JoinCheck::NoRow},
        {100, 0, 0, 2, JoinCheck::Occupied},
    };
    for (const Case& c : cases) {
        Globals g;
        g.Balance = c.balance;
        g.TableCredit = c.tableCredit;
        g.CurrentTableNo = c.currentTable;
        // Row 0 is a blank entry and tables start at row 1. With three entries the valid rows are
        // 1 and 2, so 3 lies beyond the list.
        g.TableList.resize(3);
        g.TableList[1].TableNo = "12";
        g.TableList[2].TableNo = "13";
        g.TableList[2].Occupant = "ani";
        EXPECT_EQ(lobby::checkJoin(g, c.row), c.check)
            << c.balance << " " << c.tableCredit << " " << c.currentTable << " row " << c.row;
    }
}

TEST(JoinRules, RequestAndStatusNameTheRowsTable)
{
    Globals g;
    g.UserName = "budi";
    g.TableList.resize(2);
    g.TableList[1].TableNo = "181";
    // The request carries the table's number, not its row: row 1 gives 181, followed by the user
    // name.
    EXPECT_EQ(lobby::joinRequest(g, 1), "b:181;budi");
    EXPECT_EQ(lobby::joiningText(g, 1), " Sedang proses masuk meja 181");
}
