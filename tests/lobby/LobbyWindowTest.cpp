// The lobby window against the scripted server: opening, room switch, the list, joining,
// refusals, special hands and closing.
#include "ListText.h"
#include "app/Catalogue.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyGrid.h"
#include "lobby/RoomTabBar.h"
#include "lobby/ShowTableList.h"
#include "lobby/frmTables.h"
#include "net/Dispatcher.h"
#include "support/ClientHarness.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using lobbytest::Line;
using lobbytest::ListLine;

namespace {

// Rows: 1 table 12 free, 2 table 13 ani, 3 table 14 the player himself, 4 table 15 closed,
// then free tables up to 19.
std::string roomList()
{
    // Status 2 is a free table, 0 a taken one and 1 a closed one. Four lines plus the four from
    // FreeTables make eight rows. The figures differ between tables 12 and 13, so a mixed-up row
    // would show.
    return ListLine({12, 2, "", 20000, 5000, 2000, 500, "BFj/"}) +
           ListLine({13, 0, "ani", 20100, 5010, 2010, 510, ""}) + ListLine({14, 0, "budi", 1, 2, 3, 4, "N"}) +
           ListLine({15, 1, "", 0, 0, 0, 0, "/"}) + lobbytest::FreeTables(16, 4);
}

} // namespace

// Connects a client to the scripted server for each test and gives it a plain main window in place
// of the table window. Tests open the lobby through Global::ShowTableList, take its request from
// the server and answer it.
class LobbyWindow : public ::testing::Test
{
  protected:
    ClientHarness h;
    QMainWindow table; // stands in for frmPlay with its "&Play" menu
    QMenu* playMenu = nullptr;

    void SetUp() override
    {
        // A fatal failure here skips the test body, so no test runs without a connection.
        ASSERT_TRUE(h.connect());
        // This name matches the occupant of table 14 in roomList(), which makes that row the
        // player's own. The balance is above zero so that choosing a table is allowed.
        h.ctx.g.UserName = "budi";
        h.ctx.g.Balance = 1500;
        table.setObjectName("frmPlay");
        playMenu = table.menuBar()->addMenu("&Play");
        playMenu->setObjectName("mnuPilihMeja");
        playMenu->addAction("Pilih Meja");
        table.resize(800, 600);
        table.show();
        h.ctx.tableWindow = &table;
    }

    void TearDown() override
    {
        // The lobby goes first, while the table window and the context it refers to still exist.
        if (frmTables* w = lobby())
            delete w;
        // Ends the connection while the context is whole.
        h.ctx.g.ConnectionClosing = true;
        h.ctx.endProgram();
    }

    // Null when no lobby is open. It is read anew at each use because closing deletes the window
    // and a kept pointer would dangle.
    frmTables* lobby() { return Lobby::of(h.ctx).window; }

    // Opens the lobby and answers its first request with the list.
    frmTables* openWithList(const std::string& request = "a:500")
    {
        Global::ShowTableList(h.ctx);
        // The request is awaited before the answer is sent. These checks are non-fatal because
        // gtest's fatal ones need a function returning void.
        EXPECT_TRUE(h.server.expect(request));
        h.server.send("a:" + roomList());
        // The answer travels over the connection, so the rows appear only after events have been
        // processed.
        EXPECT_TRUE(ClientHarness::waitFor([this] { return lobby()->gridTable->rowCount() > 0; }));
        return lobby();
    }

    // Rows count from 0 here, as in the table widget, while selectedRow() and the rows kept in the
    // globals count from 1.
    QString cell(int row, int column) { return lobby()->gridTable->item(row, column)->text(); }

    bool closed()
    {
        // The window may outlive the click or call that closes it, so this waits up to two seconds
        // for the pointer to become null.
        return ClientHarness::waitFor([this] { return lobby() == nullptr; }, 2000);
    }
};

TEST_F(LobbyWindow, OpensOnTheFirstRoomAndAsksOnceForItsList)
{
    Global::ShowTableList(h.ctx);
    frmTables* w = lobby();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Pilih meja");
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(h.ctx.g.RoomValue, 500);
    // Everything that could send another request is held until the list arrives, and the table
    // window is held for as long as the lobby is open.
    EXPECT_FALSE(w->Frame1->isEnabled());
    EXPECT_FALSE(w->SSTab1->isEnabled());
    EXPECT_FALSE(table.isEnabled());
    EXPECT_EQ(w->statusbar1->text(), " Harap tunggu...");

    EXPECT_TRUE(h.server.expect("a:500"));
    // Reads whatever else arrives within 300 ms; an empty result proves that a single request was
    // sent.
    EXPECT_TRUE(h.server.drain(300).empty());

    // Opening again while it is open brings the same window forward without a new request.
    Global::ShowTableList(h.ctx, 10);
    EXPECT_EQ(lobby(), w);
    EXPECT_TRUE(h.server.drain(300).empty());
}

TEST_F(LobbyWindow, OpensOnTheTabOfTheCurrentRoom)
{
    // Room 500, the first tab, is covered by the test above. The remaining rooms run downwards
    // from left to right.
    const std::pair<int, int> cases[] = {{250, 1}, {100, 2}, {50, 3}, {25, 4}, {10, 5}};
    for (const auto& [room, tab] : cases) {
        h.ctx.g.RoomValue = room;
        Global::ShowTableList(h.ctx);
        ASSERT_NE(lobby(), nullptr);
        EXPECT_EQ(lobby()->SSTab1->currentIndex(), tab) << room;
        EXPECT_TRUE(h.server.expect("a:" + std::to_string(room))) << room;
        // The list is still outstanding here, so cancelling has to work while the lobby waits.
        lobby()->cmdCancel_Click();
        // The next round needs a new window; with the old one still there, ShowTableList would
        // only bring it forward and keep its tab.
        ASSERT_TRUE(closed());
    }
}

TEST_F(LobbyWindow, ListFillsTheGridAndEnablesTheWindow)
{
    frmTables* w = openWithList();
    ASSERT_EQ(w->gridTable->rowCount(), 8);
    EXPECT_EQ(w->gridTable->selectedRow(), 1);
    EXPECT_TRUE(w->Frame1->isEnabled());
    EXPECT_TRUE(w->SSTab1->isEnabled());
    EXPECT_TRUE(w->cmdSelect->isEnabled());
    EXPECT_EQ(w->statusbar1->text(), " Credit = 1500");

    // Text columns are padded on the left and figures on the right. The marks "BFj/" become the
    // words of the last column, in the same order.
    const QStringList row1 = {" 12", " ", "20000 ", "5000 ", "2000 ", "500 ", " ROYAL 5K jpSTR /"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(cell(0, c), row1[c]) << c;
    EXPECT_EQ(cell(1, 1), " ani");
    EXPECT_EQ(cell(1, 6), " /");
    // The single mark "N" is the one for four of a kind.
    EXPECT_EQ(cell(2, 6), " 4K");

    // The colour is read from the occupant column, where it tells whose table it is.
    auto ink = [&](int row) { return w->gridTable->item(row, 1)->foreground().color(); };
    EXPECT_EQ(ink(1), QColor(0, 0, 255));   // another player
    EXPECT_EQ(ink(2), QColor(255, 0, 0));   // the player himself
    EXPECT_EQ(ink(0), QColor(0, 0, 0));     // free
    EXPECT_NE(ink(3), QColor(0, 0, 0));     // closed: grey text
    EXPECT_EQ(ink(3).red(), ink(3).blue()); // a grey
}

TEST_F(LobbyWindow, RoomSwitchClearsTheGridAndSendsOneRequest)
{
    frmTables* w = openWithList();
    // Changing the index has the same effect as a click on the tab.
    w->SSTab1->setCurrentIndex(2);
    EXPECT_EQ(h.ctx.g.RoomValue, 100);
    // The rows go at once, before the new list arrives, so a table of the former room cannot be
    // chosen for the new one.
    EXPECT_EQ(w->gridTable->rowCount(), 0);
    EXPECT_EQ(w->statusbar1->text(), " Harap tunggu...");
    EXPECT_TRUE(h.server.expect("a:100"));
    EXPECT_TRUE(h.server.drain(300).empty());

    // Tables 101 to 109: neither the numbers nor the row count match the former list, so leftovers
    // would be noticed.
    h.server.send("a:" + lobbytest::FreeTables(101, 9));
    ASSERT_TRUE(ClientHarness::waitFor([w] { return w->gridTable->rowCount() == 9; }));
    EXPECT_EQ(w->gridTable->selectedRow(), 1);
    EXPECT_EQ(cell(0, 0), " 101");
}

TEST_F(LobbyWindow, JoiningAFreeTableSendsTheRequestAndWaits)
{
    frmTables* w = openWithList();
    // Row 4 of the widget is entry 5 of the table list, the number expected in both row fields
    // below.
    w->gridTable->selectRow(4); // table 16
    QTest::mouseClick(w->cmdSelect, Qt::LeftButton);

    EXPECT_TRUE(h.server.expect("b:16;budi"));
    EXPECT_EQ(h.ctx.g.SelectedTableRow, 5);
    EXPECT_EQ(h.ctx.g.JoiningTableRow, 5);
    // While a join is under way both the lobby and the menu that opens it are off, so no second
    // request can be started.
    EXPECT_TRUE(h.ctx.g.Busy);
    EXPECT_FALSE(w->Frame1->isEnabled());
    EXPECT_FALSE(playMenu->menuAction()->isEnabled());
    EXPECT_EQ(w->statusbar1->text(), " Sedang proses masuk meja 16");

    // A refusal carries a fresh list, which brings the lobby back.
    MessageHandler::Dispatch(h.ctx, "a:" + roomList());
    EXPECT_TRUE(w->Frame1->isEnabled());
    EXPECT_EQ(w->gridTable->selectedRow(), 1);

    // A successful join closes the lobby and gives the table window back.
    Global::closeTableList(h.ctx);
    EXPECT_TRUE(closed());
    EXPECT_TRUE(table.isEnabled());
}

TEST_F(LobbyWindow, EnterAndDoubleClickChooseTheRow)
{
    frmTables* w = openWithList();
    w->gridTable->selectRow(5);
    QTest::keyClick(w->gridTable, Qt::Key_Return);
    EXPECT_TRUE(h.server.expect("b:17;budi"));

    // The first request left the lobby disabled. The fresh list enables it again; otherwise the
    // clicks below would have no effect.
    MessageHandler::Dispatch(h.ctx, "a:" + roomList());
    // visualRect() answers in viewport coordinates, so the mouse events go to the viewport and not
    // to the grid itself.
    const QRect r = w->gridTable->visualRect(w->gridTable->model()->index(6, 0));
    // A real double click begins with a single one, which selects the row. Row 6 is table 18.
    QTest::mouseClick(w->gridTable->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(w->gridTable->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(h.server.expect("b:18;budi"));
}

TEST_F(LobbyWindow, OccupiedTableIsRefusedLocally)
{
    frmTables* w = openWithList();
    // The list already names an occupant, so the refusal comes without asking the server. The row
    // is still recorded as selected, 2 counted from 1, but the client does not become busy.
    w->gridTable->selectRow(1); // ani
    w->cmdSelect_Click();
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Meja sedang ditempati pemain lain, silakan pilih meja yang lain");
    EXPECT_EQ(h.boxes[0].title, "Meja Ada Pemain");
    EXPECT_EQ(h.boxes[0].style, 64);
    EXPECT_EQ(h.ctx.g.SelectedTableRow, 2);
    EXPECT_FALSE(h.ctx.g.Busy);
    EXPECT_TRUE(w->Frame1->isEnabled());
    EXPECT_TRUE(h.server.drain(300).empty());
}

TEST_F(LobbyWindow, WithoutDepositPilihIsOffDoubleClickIgnoredEnterExplains)
{
    // Set before the list arrives, because its arrival is what brings the status text and the
    // state of the button up to date.
    h.ctx.g.Balance = 0;
    frmTables* w = openWithList();
    EXPECT_EQ(w->statusbar1->text(), " Tidak ada deposit!");
    EXPECT_FALSE(w->cmdSelect->isEnabled());

    // Called directly: with the button off, a double click has to end silently, while the Enter
    // key below gives the reason in a message box.
    w->gridTable_DblClick();
    EXPECT_TRUE(h.boxes.empty());

    QTest::keyClick(w->gridTable, Qt::Key_Enter);
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, " Tidak ada deposit!");
    EXPECT_EQ(h.boxes[0].title, "Isi Coin");
    EXPECT_EQ(h.boxes[0].style, 64);
    EXPECT_TRUE(h.server.drain(300).empty());
}

TEST_F(LobbyWindow, CreditOnAnotherTableClosesTheLobbyFirst)
{
    // Credit left on table 3 blocks the join although the balance is 1500 and the selected table
    // 12 is free. The table window has to come back because the credit is cancelled there.
    h.ctx.g.TableCredit = 50;
    h.ctx.g.CurrentTableNo = 3;
    frmTables* w = openWithList();
    w->cmdSelect_Click();
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Credit masih ada, cancel credit terlebih dahulu");
    EXPECT_EQ(h.boxes[0].title, "Gantung Coin");
    EXPECT_TRUE(closed());
    EXPECT_TRUE(table.isEnabled());
    EXPECT_TRUE(h.server.drain(300).empty());
}

TEST_F(LobbyWindow, RightButtonAsksForTheSpecialHandsOfThatRow)
{
    int shown = 0;
    QWidget* owner = nullptr;
    // The replacement counts the calls and keeps the owner it is given, so no real window opens
    // over the lobby.
    Lobby::of(h.ctx).showSpecialHands = [&](ClientContext&, QWidget* lobbyWindow) {
        ++shown;
        owner = lobbyWindow;
    };
    frmTables* w = openWithList();
    const QRect r = w->gridTable->visualRect(w->gridTable->model()->index(2, 3));
    // The press lands on row 2, table 14, while row 1 of the list is still selected. The request
    // has to follow the pointer and move the selection with it.
    QTest::mousePress(w->gridTable->viewport(), Qt::RightButton, {}, r.center());
    EXPECT_TRUE(h.server.expect("c:14"));

    h.server.send("c:12-05 10:11:12#jRF1#budi#5#20000#1|14|27|40|53|54|2;");
    ASSERT_TRUE(ClientHarness::waitFor([&] { return shown == 1; }));
    // The lobby itself is passed as owner, which lets the special-hands window hold it while open.
    EXPECT_EQ(owner, w);
    EXPECT_EQ(w->selectedTableNo(), "14");
}

TEST_F(LobbyWindow, NoticeInsteadOfAListLeavesTheLobbyWaiting)
{
    Global::ShowTableList(h.ctx);
    ASSERT_TRUE(h.server.expect("a:500"));
    // Text that is no table list appears in a message box. It must not count as an answer, so the
    // lobby stays locked with no rows to choose.
    h.server.send("a:Server sedang perawatan");
    ASSERT_TRUE(ClientHarness::waitFor([this] { return !h.boxes.empty(); }));
    EXPECT_EQ(h.boxes[0].title, "Info");
    EXPECT_FALSE(lobby()->Frame1->isEnabled());
    EXPECT_FALSE(lobby()->SSTab1->isEnabled());
    EXPECT_EQ(lobby()->statusbar1->text(), " Harap tunggu...");
}

TEST_F(LobbyWindow, BatalEscAndCloseBoxGiveTheTableWindowBack)
{
    for (int way = 0; way < 3; ++way) {
        Global::ShowTableList(h.ctx);
        ASSERT_TRUE(h.server.expect("a:" + std::to_string(h.ctx.g.RoomValue)));
        h.server.send("a:" + roomList());
        // Waiting for the frame makes sure the list has been handled, so each way out is tried on
        // a lobby ready for use.
        ASSERT_TRUE(ClientHarness::waitFor([this] { return lobby()->Frame1->isEnabled(); }));
        EXPECT_FALSE(table.isEnabled());
        if (way == 0)
            QTest::mouseClick(lobby()->cmdCancel, Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(lobby()->gridTable, Qt::Key_Escape);
        else
            lobby()->close();
        ASSERT_TRUE(closed()) << way;
        EXPECT_TRUE(table.isEnabled()) << way;
    }
}

TEST_F(LobbyWindow, MarksColumnDrawsRoyalRedAndTheSlashBlack)
{
    frmTables* w = openWithList();
    w->gridTable->selectRow(7); // keep row 1 on its own background
    // The moved selection has to be painted before the picture is taken, or row 1 would still
    // carry the highlight colours.
    QApplication::processEvents();
    const QImage shot = w->gridTable->viewport()->grab().toImage();
    const QRect cellRect = w->gridTable->visualRect(w->gridTable->model()->index(0, 6));

    // Columns of pixels that hold ink of the colour, between two offsets from the cell's left.
    auto inkIn = [&](int from, int to, auto matches) {
        // Counts matching pixels in a strip of the cell. The first and last pixel lines are left
        // out, which keeps the cell's borders out of the count.
        int count = 0;
        for (int x = cellRect.left() + from; x < cellRect.left() + to; ++x)
            for (int y = cellRect.top() + 1; y < cellRect.bottom(); ++y)
                count += matches(shot.pixelColor(x, y)) ? 1 : 0;
        return count;
    };
    // The limits are loose because smoothed letter edges blend with the background; pure red or
    // black would miss most of the ink.
    auto red = [](const QColor& c) { return c.red() > 120 && c.green() < 80 && c.blue() < 80; };
    auto dark = [](const QColor& c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; };
    // " ROYAL 5K jpSTR /": ROYAL from 4 to 37, jpSTR from 59 to 90, "/" from 94.
    EXPECT_GT(inkIn(4, 37, red), 20);
    // No dark pixel among the red words and no red one in the slash: each part is drawn in its own
    // colour.
    EXPECT_EQ(inkIn(4, 37, dark), 0);
    EXPECT_GT(inkIn(59, 90, red), 20);
    EXPECT_GT(inkIn(94, 100, dark), 3);
    EXPECT_EQ(inkIn(94, 100, red), 0);
}

TEST(LobbyLifetime, WindowEndsWithItsContext)
{
    // A QPointer turns null when its object is deleted, so it can be asked after the context has
    // gone.
    QPointer<frmTables> w;
    {
        ClientHarness h;
        ASSERT_TRUE(h.connect());
        Global::ShowTableList(h.ctx);
        w = Lobby::of(h.ctx).window;
        ASSERT_FALSE(w.isNull());
        // The lobby is left open on purpose; ending the program and leaving the block must delete
        // it without any call to close it.
        h.ctx.g.ConnectionClosing = true;
        h.ctx.endProgram();
    }
    EXPECT_TRUE(w.isNull());
}
