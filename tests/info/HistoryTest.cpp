// The game history: the result words, the rows of the "his" message and the window that asks
// once and shows the selected round.
#include "CardCheck.h"
#include "app/ChatWays.h"
#include "info/CardRow.h"
#include "info/HistoryRows.h"
#include "info/frmHistory.h"
#include "support/CommandHarness.h"
#include "table/frmPlay.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>

#include <gtest/gtest.h>

// The table pins a rule read from the end of the code. A three-character code ending in "|1" adds
// MURNI, while "9|0" does not. For jackpots the last character picks the hand, as "xxxxx3" shows
// by giving STR FLUSH without the JPOT prefix. An unmatched last character still leaves "JACKPOT "
// with its trailing space.
TEST(HistoryRows, ResultWords)
{
    struct Case
    {
        const char* code;
        const char* words;
    };
    const Case cases[] = {
        {"0", "NONE"},
        {"5", "FULL HOUSE"},
        {"5|1", "FULL HOUSE MURNI"},
        {"10", "ACE PAIR"},
        {"10|1", "ACE PAIR"}, // four characters: not a MURNI code
        {"9|0", "TWO PAIR"},
        {"JPOT4", "JACKPOT 4 OF A KIND"},
        {"JPOT1", "JACKPOT ROYAL FLUSH"},
        {"xxxxx3", "JACKPOT STR FLUSH"},
        {"", "NONE"},
        {"11", ""}, // not a hand code
        {"JPOTx", "JACKPOT "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(history::resultWords(c.code), c.words) << '"' << c.code << '"';
}

TEST(HistoryRows, RowsAndCards)
{
    // Rows split at "*" and fields at ";". The first row fills all eight fields, so index 7 holds
    // the result code "0"; "a;b" fills only indexes 0 and 1.
    const auto rows = history::parseHistory("2026-01-02 10:00:00;7;40;0;100;60;1|2|3|4|5|6|54;0*a;b*");
    ASSERT_EQ(rows.size(), 2u); // the empty piece after the last "*" is no row
    EXPECT_EQ(rows[0][1], "7");
    EXPECT_EQ(rows[0][7], "0");
    EXPECT_EQ(rows[1][1], "b");
    EXPECT_EQ(rows[1][7], ""); // a short row leaves the rest empty
    EXPECT_TRUE(history::parseHistory("").empty());

    // The result has seven places whatever the input holds. Unreadable text, 99 and -1 become 0,
    // as do the three places the short text lacks.
    EXPECT_EQ(history::rowCards("1|2|3|4|5|6|54"), (std::array<int, 7>{1, 2, 3, 4, 5, 6, 54}));
    EXPECT_EQ(history::rowCards("13|x|99|-1"), (std::array<int, 7>{13, 0, 0, 0, 0, 0, 0}));
}

TEST(HistoryWindow, AsksOnceThenShowsTheFirstRound)
{
    CommandHarness h;
    app::wireChatAndHistory(h.ctx);
    frmPlay& play = frmPlay::get(h.ctx);
    play.show();
    play.mnHistori->trigger();
    // The menu item reaches the window through the ways wired above, so the wiring has to come
    // before the trigger.
    frmHistory* form = frmHistory::of(h.ctx);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parentWidget(), &play);
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    EXPECT_FALSE(form->Frame2->isEnabled());
    EXPECT_EQ(form->lblWait->text(), "Sedang proses");
    // Columns 6 and 7 carry the card list and the result code. They stay in the grid as data
    // behind the selected row and are not meant to be read there.
    for (int c : {6, 7})
        EXPECT_TRUE(form->grid->isColumnHidden(c));
    EXPECT_FALSE(form->grid->isColumnHidden(5));

    ASSERT_TRUE(ContextHarness::waitFor([&] { return !h.server.received().empty(); }, 2000));
    // The extra time gives a second request the chance to arrive. Without it the comparison below
    // could pass before a repeat was seen.
    ContextHarness::pump(300);
    EXPECT_EQ(h.server.received(), std::vector<std::string>{"his:"});

    // The answer selects its first row by itself, which is why the label and cards below are
    // checked without any click. The waiting label is reused for the result words.
    h.ctx.dispatch("his:2026-01-02 10:00:00;7;40;80;100;140;1|2|3|4|5|6|54;5|1*"
                   "2026-01-02 09:59:00;7;40;0;140;100;14|15|16|17|18|19|20;JPOT4");
    EXPECT_EQ(form->grid->rowCount(), 2);
    EXPECT_TRUE(form->Frame2->isEnabled());
    EXPECT_TRUE(form->lblWait->isVisible());
    EXPECT_EQ(form->lblWait->text(), "FULL HOUSE MURNI");
    // Cells count from 0 and cards from 1: card 1 is cell 0, and the last card of the second
    // round, 20, is cell 19.
    EXPECT_TRUE(showsCell(form->Frame1->Image1[0], 0));

    form->grid->selectRow(1);
    EXPECT_EQ(form->lblWait->text(), "JACKPOT 4 OF A KIND");
    EXPECT_TRUE(showsCell(form->Frame1->Image1[6], 19));
}

TEST(HistoryWindow, EmptyAnswerEndsTheWait)
{
    CommandHarness h;
    frmHistory* form = frmHistory::openWindow(h.ctx, h.ctx, nullptr);
    // Calling the timer's handler directly spares the test the wait for the timer.
    form->Timer1_Timer();
    h.ctx.dispatch("his:");
    EXPECT_EQ(form->grid->rowCount(), 0);
    EXPECT_FALSE(form->lblWait->isVisible());
    EXPECT_TRUE(form->Frame2->isEnabled());
    form->close();
}

// Fifty rounds of the largest figures: every cell shows whole, the columns fit beside the
// scroll bar without a sideways one, and the card row fits the window.
TEST(HistoryWindow, FiftyWideRowsFitWithoutASidewaysScrollBar)
{
    CommandHarness h;
    frmHistory* form = frmHistory::openWindow(h.ctx, h.ctx, nullptr);
    form->Timer1_Timer();
    std::string rows;
    // The separator goes before every row but the first, so the text has no empty last piece and
    // gives exactly 50 rows.
    for (int i = 0; i < 50; ++i)
        rows += std::string(i ? "*" : "") + "2026-12-31 23:59:59;600;200;2147483647;2147483647;2147483647;" +
                "1|2|3|4|5|6|54;JPOT1";
    h.ctx.dispatch("his:" + rows);
    ASSERT_EQ(form->grid->rowCount(), 50);
    form->show();
    // Layout and scroll bars settle while events are processed; measuring earlier could read stale
    // geometry.
    QCoreApplication::processEvents();
    QTableWidget* grid = form->grid;
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    const QFontMetrics metrics = grid->fontMetrics();
    for (int c = 0; c < 6; ++c) {
        const QRect cell = grid->visualRect(grid->model()->index(0, c));
        const QString text = grid->item(0, c)->text();
        // The text width plus 6 pixels must fit the cell, so no figure is cut off. The next check
        // keeps the column's right edge inside the viewport, which excludes the vertical scroll
        // bar.
        EXPECT_LE(metrics.horizontalAdvance(text) + 6, cell.width()) << c;
        EXPECT_LE(cell.right(), grid->viewport()->width()) << c;
    }
    EXPECT_LE(form->Frame2->geometry().right(), form->width());
    EXPECT_LE(form->Frame1->geometry().right(), form->width());
    EXPECT_GE(form->Frame1->x(), 0);
    form->close();
}
