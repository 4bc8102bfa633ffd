/*
 * Runs the table chooser as a loop of request and answer. Choosing a tab stores its room in the
 * globals and starts a short timer, which sends the list query; the answer comes back through
 * showList, which fills the grid and unlocks the controls. Choosing a row goes through
 * lobby::checkJoin and, if allowed, locks the grid and sends the join request. Grid rows and
 * Globals::TableList must keep the same order, because the selected row number is used directly as
 * the index into that list. Closing the window hands control back to the table window.
 */
#include "lobby/frmTables.h"

#include "context/ClientContext.h"
#include "lobby/JoinRules.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyCellDelegate.h"
#include "lobby/LobbyGrid.h"
#include "lobby/RoomTabBar.h"
#include "lobby/Rooms.h"
#include "lobby/ShowTableList.h"
#include "net/SendCommand.h"
#include "platform/DialogKeys.h"
#include "proto/Messages.h"
#include "proto/Text1252.h"
#include "startup/MsgBoxKu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <cmath>

namespace {

// The window is designed in Tahoma; DejaVu Sans Condensed takes about the same room.
QFont designFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setStyleHint(QFont::SansSerif);
    // Converts points to pixels at a fixed 96 dpi, so the text fits the fixed pixel geometry on
    // any screen: 8.25 points give 11 pixels, 9 give 12 and 9.75 give 13.
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

QColor roomColour(const lobby::Room& room)
{
    return {room.red, room.green, room.blue};
}

QColor nameColour(lobby::NameColour colour)
{
    switch (colour) {
    case lobby::NameColour::Blue:
        return {0, 0, 255};
    case lobby::NameColour::Red:
        return {255, 0, 0};
    case lobby::NameColour::Grey:
        return QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    case lobby::NameColour::Black:
        break;
    }
    return {0, 0, 0};
}

// Column index from 0, handed to the delegate that draws the marks character by character.
constexpr int MarksColumn = 6;

} // namespace

frmTables::frmTables(ClientContext& ctx) : QWidget(nullptr, Qt::Dialog), ctx_(ctx)
{
    setObjectName(QStringLiteral("frmTables"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Lets the list handler find this window. The link is a QPointer, so it turns null by itself
    // when the window is deleted.
    Lobby::of(ctx_).window = this;
    buildControls();
    platform::useDialogKeys(*this);

    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &frmTables::Timer1_Timer);

    setStatus(lobby::WaitingText);
    setWindowTitle(QStringLiteral("Pilih meja"));
    // Both stay locked until showList unlocks them with the first list.
    Frame1->setEnabled(false);
    SSTab1->setEnabled(false);
    {
        // The signal is blocked because setting tab 0 again would emit nothing while another tab
        // would emit. The direct call below therefore runs the handler exactly once in either
        // case.
        const QSignalBlocker quiet(SSTab1);
        SSTab1->setCurrentIndex(lobby::tabOfRoom(ctx_.g.RoomValue));
    }
    SSTab1_Click();

    // On a 1920 by 1080 available area the centre is (959, 539) and the window's own is (377,
    // 242), which puts the window at (582, 297).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmTables::~frmTables()
{
    // The controls outlive this part of the window while they are torn down: no more events.
    SSTab1->disconnect(this);
    gridTable->disconnect(this);
    cmdSelect->disconnect(this);
    cmdCancel->disconnect(this);
}

void frmTables::buildControls()
{
    setFixedSize(755, 486);
    setFont(designFont(8.25));

    SSTab1 = new RoomTabBar(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setFont(designFont(8.25));
    // Tabs follow the order of lobby::Rooms, which tabOfRoom relies on. The caption matters too:
    // SSTab1_Click reads the room back from it.
    for (const lobby::Room& room : lobby::Rooms)
        SSTab1->addRoomTab(QString::fromLatin1(room.caption), roomColour(room));
    SSTab1->setGeometry(0, 0, 755, 24);
    // Connected after the tabs are added, since adding the first one emits currentChanged and the
    // handler uses Frame1, the grid and the status bar, which do not exist yet.
    connect(SSTab1, &QTabBar::currentChanged, this, [this] { SSTab1_Click(); });

    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(3, 24, 749, 460);
    // Without this a plain child widget would not paint its Window colour, which SSTab1_Click sets
    // to the room's colour.
    Frame1->setAutoFillBackground(true);

    gridTable = new LobbyGrid(Frame1);
    gridTable->setObjectName(QStringLiteral("gridTable"));
    gridTable->setGeometry(0, 0, 749, 423);
    gridTable->setFont(designFont(9));
    gridTable->horizontalHeader()->setFont(designFont(8.25, true));
    gridTable->verticalHeader()->setDefaultSectionSize(19);
    gridTable->setShowGrid(true);
    gridTable->setAlternatingRowColors(true);
    gridTable->setStyleSheet(
        QStringLiteral("QTableView { gridline-color: rgb(128,128,128); border: 1px solid rgb(128,128,128); }"
                       "QHeaderView::section { background: rgb(236,236,236); border: none;"
                       " border-right: 1px solid rgb(160,160,160); border-bottom: 1px solid rgb(128,128,128);"
                       " padding: 2px 4px; }"));
    const char* headers[] = {"Meja", "Username", "Royal", "5K", "Str", "4K", ""};
    const int widths[] = {40, 110, 50, 50, 50, 50, 350};
    gridTable->setColumnCount(7);
    for (int c = 0; c < 7; ++c) {
        auto* header = new QTableWidgetItem(QString::fromLatin1(headers[c]));
        // Columns 2 to 5 hold the jackpot figures and are right-aligned; showList repeats this
        // test for the cells, so change both together.
        header->setTextAlignment((c >= 2 && c <= 5 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        gridTable->setHorizontalHeaderItem(c, header);
        gridTable->setColumnWidth(c, widths[c]);
    }
    // setItemDelegate takes no ownership; the pointer is kept because each tab change passes the
    // delegate a new row colour.
    delegate_ = new LobbyCellDelegate(gridTable, MarksColumn);
    gridTable->setItemDelegate(delegate_);
    connect(gridTable, &LobbyGrid::enterPressed, this, &frmTables::gridTable_KeyEnter);
    connect(gridTable, &LobbyGrid::rightButtonPressed, this, &frmTables::gridTable_RightButton);
    connect(gridTable, &QAbstractItemView::doubleClicked, this, &frmTables::gridTable_DblClick);

    statusbar1 = new QLabel(Frame1);
    statusbar1->setObjectName(QStringLiteral("statusbar1"));
    statusbar1->setTextFormat(Qt::PlainText); // holds texts from the server
    statusbar1->setGeometry(5, 433, 588, 19);
    statusbar1->setFont(designFont(9.75));
    statusbar1->setStyleSheet(QStringLiteral("QLabel { background: black; color: white; }"));

    Picture1 = new QWidget(Frame1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(600, 432, 147, 25);
    cmdSelect = new QPushButton(QStringLiteral("Pilih"), Picture1);
    cmdCancel = new QPushButton(QStringLiteral("Batal"), Picture1);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdSelect->setGeometry(0, 0, 67, 25);
    cmdCancel->setGeometry(80, 0, 67, 25);
    for (QPushButton* b : {cmdSelect, cmdCancel}) {
        b->setFont(designFont(9));
        b->setAutoDefault(false);
        b->setStyleSheet(
            QStringLiteral("QPushButton { background: rgb(224,224,224); border: 1px solid rgb(112,112,112);"
                           " border-radius: 3px; }"
                           "QPushButton:hover { background: rgb(236,236,236); }"
                           "QPushButton:pressed { background: rgb(200,200,200); }"
                           "QPushButton:disabled { color: rgb(150,150,150); border-color: rgb(170,170,170); }"
                           "QPushButton:focus { border: 1px solid rgb(51,153,255); }"));
    }
    connect(cmdSelect, &QPushButton::clicked, this, &frmTables::cmdSelect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTables::cmdCancel_Click);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        // The cancel button sits inside Frame1, so Escape does nothing while Frame1 is disabled,
        // just like the button itself.
        if (cmdCancel->isEnabled())
            cmdCancel_Click();
    });
}

void frmTables::setStatus(const std::string& text)
{
    statusbar1->setText(fromWire(text));
}

void frmTables::SSTab1_Click()
{
    setStatus(lobby::WaitingText);
    // Read before RoomValue is overwritten, for the comparison further down.
    const int oldRoom = ctx_.g.RoomValue;
    const std::optional<lobby::Room> room =
        lobby::roomOfCaption(toWire(SSTab1->tabText(SSTab1->currentIndex())));
    if (!room)
        return;
    ctx_.g.RoomValue = room->value;
    const QColor colour = roomColour(*room);
    delegate_->setRowColour(colour);
    QPalette pane = Frame1->palette();
    pane.setColor(QPalette::Window, colour);
    Frame1->setPalette(pane);
    QPalette grid = gridTable->palette();
    grid.setColor(QPalette::Base, colour);
    gridTable->setPalette(grid);

    // A room already on show keeps its rows. When the window opens, old and new room can be equal
    // too, but the grid is still empty, so the list is requested.
    if (room->value == oldRoom && gridTable->rowCount() > 0)
        return;
    gridTable->setRowCount(0);
    gridTable->viewport()->update();
    update();
    // Starting a running timer restarts its 100 ms, so clicking quickly through several tabs sends
    // one request, for the last room.
    Timer1.start();
}

void frmTables::Timer1_Timer()
{
    // The timer repeats by default; stopping it here makes each start send a single request.
    Timer1.stop();
    Global::SendCommand(ctx_, msg::compose(msg::TableListQuery{.room = ctx_.g.RoomValue}));
}

void frmTables::showList(const std::vector<lobby::ListedTable>& rows)
{
    gridTable->setUpdatesEnabled(false);
    gridTable->clearContents();
    gridTable->setRowCount(static_cast<int>(rows.size()));
    // Grid rows count from 0 and TableList entries from 1: the third table is grid row 2,
    // selectedRow() gives 3, and its entry is TableList[3].
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const lobby::ListedTable& row = rows[static_cast<size_t>(r)];
        const std::vector<std::string> texts = lobby::cellTexts(row.entry);
        for (int c = 0; c < 7; ++c) {
            auto* item = new QTableWidgetItem(fromWire(texts[static_cast<size_t>(c)]));
            item->setTextAlignment((c >= 2 && c <= 5 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            if (c == 1)
                item->setForeground(
                    nameColour(lobby::nameColourOf(row.status, row.entry.Occupant, ctx_.g.UserName)));
            // The grid owns the item from here on and deletes it when the contents are next
            // cleared.
            gridTable->setItem(r, c, item);
        }
    }

    const lobby::CreditStatus credit = lobby::creditStatusOf(ctx_.g);
    setStatus(credit.text);
    // Frame1 may still be disabled here. Qt remembers the button's own state, so a button switched
    // off now stays off when Frame1 is enabled below.
    cmdSelect->setEnabled(credit.canChoose);

    gridTable->setUpdatesEnabled(true);
    gridTable->setVisible(true);
    if (!rows.empty())
        gridTable->selectRow(0);
    Frame1->setEnabled(true);
    SSTab1->setEnabled(true);
    // Must follow the enabling of Frame1, because a disabled widget cannot take the focus.
    gridTable->setFocus();
}

std::string frmTables::selectedTableNo() const
{
    const int row = gridTable->selectedRow();
    const QTableWidgetItem* item = row > 0 ? gridTable->item(row - 1, 0) : nullptr;
    return item ? toWire(item->text().trimmed()) : std::string();
}

// Repeats the money test although the button reflects it, because the Enter key calls this without
// looking at the button's state.
void frmTables::cmdSelect_Click()
{
    const int row = gridTable->selectedRow();
    switch (lobby::checkJoin(ctx_.g, row)) {
    case lobby::JoinCheck::NoCredit:
        MsgBoxKu::ShowBox(ctx_, toWire(statusbar1->text()), MsgBoxKu::Information, "Isi Coin");
        return;
    case lobby::JoinCheck::CreditOnAnotherTable:
        // Closed first, so the table window is enabled again before the box appears. Deletion on
        // close is deferred, so ctx_ can still be read afterwards.
        close();
        MsgBoxKu::ShowBox(ctx_, lobby::CreditHangingText, MsgBoxKu::Information, "Gantung Coin");
        return;
    case lobby::JoinCheck::NoRow:
        return;
    case lobby::JoinCheck::Occupied:
        ctx_.g.SelectedTableRow = row;
        MsgBoxKu::ShowBox(ctx_, lobby::OccupiedText, MsgBoxKu::Information, "Meja Ada Pemain");
        return;
    case lobby::JoinCheck::Join:
        break;
    }
    ctx_.g.SelectedTableRow = row;
    // Locks the grid and both buttons against a second request; the next showList unlocks them.
    Frame1->setEnabled(false);
    ctx_.g.JoiningTableRow = row;
    ctx_.g.Busy = true;
    Global::setPlayMenuEnabled(ctx_, false);
    setStatus(lobby::joiningText(ctx_.g, row));
    // Sent last, so the joining row and the Busy flag are already set when an answer is handled.
    Global::SendCommand(ctx_, lobby::joinRequest(ctx_.g, row));
}

void frmTables::gridTable_KeyEnter()
{
    cmdSelect_Click();
}

void frmTables::gridTable_DblClick()
{
    // Unlike Enter, a double click without credit does nothing instead of showing the box.
    if (cmdSelect->isEnabled())
        cmdSelect_Click();
}

void frmTables::gridTable_RightButton()
{
    // An empty number means no row is selected, and nothing is sent. The answer reaches
    // OnSpecialHands, which shows the hands over this window.
    const std::string tableNo = selectedTableNo();
    if (!tableNo.empty())
        Global::SendCommand(ctx_, msg::compose(msg::SpecialHandsQuery{.tableNo = tableNo}));
}

void frmTables::cmdCancel_Click()
{
    close();
}

void frmTables::closeEvent(QCloseEvent* event)
{
    // Drops a list request still waiting in the timer.
    Timer1.stop();
    if (QWidget* table = ctx_.tableWindow) {
        // Enabled before it is given the focus, which a disabled window would not accept.
        table->setEnabled(true);
        table->activateWindow();
        table->setFocus();
    }
    QWidget::closeEvent(event);
}
