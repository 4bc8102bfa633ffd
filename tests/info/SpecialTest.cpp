// The special-hands window: its labels and figures, and the lobby it holds while open.
#include "CardCheck.h"
#include "app/ChatWays.h"
#include "info/CardRow.h"
#include "info/SpecialLabels.h"
#include "info/frmSpecial.h"
#include "model/TableEntry.h"
#include "support/ContextHarness.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

// Only time and score vary between tests; the rest is fixed so the expected labels can be written
// out. The list line is given ready-made, not derived from the kind and bet.
SpecialHand hand(const char* time, const char* score)
{
    SpecialHand h;
    h.Time = time;
    h.Player = "budi";
    h.Kind = "jpSTR";
    h.Bet = "40";
    h.Score = score;
    h.Cards = {1, 2, 3, 4, 5, 53, 54};
    h.ListLine = "JP SF   40";
    return h;
}

} // namespace

TEST(SpecialLabels, FixedWidthPrefixesAndFigures)
{
    const QLocale german(QLocale::German);
    // The table number comes with blanks around it and must be trimmed. The time loses its year
    // and puts the day before the month, so 2026-03-04 becomes 04-03.
    const special::Labels l = special::recordLabels(" 12 ", hand("2026-03-04 05:06:07", "1234567"), german);
    EXPECT_EQ(l.table, "MEJA  : 12");
    EXPECT_EQ(l.time, "JAM   : 04-03 05:06:07");
    EXPECT_EQ(l.kind, "TIPE  : jpSTR");
    EXPECT_EQ(l.player, "NAMA  : budi");
    EXPECT_EQ(l.score, "SCORE : 1.234.567");
    EXPECT_EQ(l.bet, "BET   : 40");
    // Every prefix has the same width, so the values line up in the monospaced font.
    for (const QString& text : {l.table, l.time, l.kind, l.player, l.score, l.bet})
        EXPECT_EQ(text.indexOf(": "), 6) << text.toStdString();

    struct Case
    {
        const char* score;
        QLocale locale;
        const char* shown;
    };
    // Grouping follows the locale passed in, not the system's. A score of 0 shows as nothing, just
    // like an empty one, while 999 is too short for a separator.
    const Case scores[] = {
        {"1234567", QLocale(QLocale::English), "1,234,567"},
        {"999", QLocale(QLocale::English), "999"},
        {"0", QLocale(QLocale::English), ""},
        {"", QLocale(QLocale::English), ""},
        {"1000", QLocale(QLocale::Indonesian), "1.000"},
    };
    for (const Case& c : scores)
        EXPECT_EQ(special::scoreText(c.score, c.locale), c.shown) << c.score;

    EXPECT_EQ(special::timeText("kemarin"), "kemarin"); // not a date: unchanged
    EXPECT_EQ(special::timeText("2026-12-31 23:59:58"), "31-12 23:59:58");
}

TEST(SpecialWindow, HoldsTheLobbyAndShowsTheSelectedHand)
{
    QWidget lobby;
    lobby.show();
    // Entry 0 is a blank that the window skips: hands count from 1, so three entries give two list
    // lines.
    std::vector<SpecialHand> hands(1);
    hands.push_back(hand("2026-03-04 05:06:07", "1234567"));
    hands.push_back(hand("2026-03-05 05:06:07", "0"));
    hands.back().Cards = {10, 11, 12, 13, 14, 15, 16};

    frmSpecial* form = frmSpecial::showHands(hands, "12", &lobby);
    EXPECT_FALSE(lobby.isEnabled());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->windowTitle(), "History");
    ASSERT_EQ(form->List1->count(), 2);
    EXPECT_EQ(form->List1->item(0)->text(), "JP SF   40");
    // The first hand is shown straight away, with no selection made by the test.
    EXPECT_EQ(form->lblTime->text(), "JAM   : 04-03 05:06:07");

    // List row 1 is entry 2 of the vector. Its score "0" leaves only the prefix on the label.
    form->List1->setCurrentRow(1);
    EXPECT_EQ(form->lblScore->text(), "SCORE : ");
    EXPECT_EQ(form->lblTime->text(), "JAM   : 05-03 05:06:07");
    // Position 3 holds card 13, which is cell 12 because cells count from 0.
    EXPECT_TRUE(showsCell(form->Frame1->Image1[3], 12));
    // Odd positions sit lower than the even ones, in one row.
    const auto& img = form->Frame1->Image1;
    EXPECT_GT(img[1]->y(), img[0]->y());
    EXPECT_EQ(img[1]->y(), img[5]->y());
    EXPECT_EQ(img[0]->y(), img[6]->y());
    EXPECT_LT(img[0]->x(), img[1]->x());

    form->close();
    EXPECT_TRUE(lobby.isEnabled());
}

TEST(SpecialWindow, OpensFromTheLobbysAnswer)
{
    ContextHarness h;
    app::wireChatAndHistory(h.ctx);
    QWidget lobby;
    lobby.show();
    // Hands are separated by ";" and fields by "#", in the order time, kind code, player, bet,
    // score, cards. The code "jSF2" shows as "JP SF" in the list and as "jpSTR" on the label.
    h.ctx.dispatch("c:2026-03-04 05:06:07#jSF2#ani#40#1250000#9|10|11|12|13|1|27;"
                   "2026-03-04 06:06:07#NJ4Kf#budi#20#48000#1|14|27|40|5|53|6");
    // Without a lobby window the list still opens, over the screen.
    QWidget* shown = nullptr;
    // With no owner to search from, the window is looked for among all top-level ones. The
    // visibility check passes over any that are closed but not yet deleted.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmSpecial*>(w) && w->isVisible())
            shown = w;
    ASSERT_NE(shown, nullptr);
    auto* form = static_cast<frmSpecial*>(shown);
    ASSERT_EQ(form->List1->count(), 2);
    EXPECT_EQ(form->List1->item(0)->text(), "JP SF   40");
    EXPECT_EQ(form->lblType->text(), "TIPE  : jpSTR");
    form->close();
}
