// The lobby and the seat: table lists, joining, special hands, credit on and off the table,
// leaving, history and the heartbeat.
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/Messages.h"
#include "game/Routes.h"
#include "proto/Messages.h"
#include "store/Db.h"
#include "store/Ledger.h"

namespace game {

namespace {

constexpr const char* NoRoom = "Ruang yang diminta tidak ada";
constexpr const char* NoTable = "Meja yang diminta tidak ada";
constexpr const char* ClosedTable = "Meja ini sedang ditutup, silakan pilih meja yang lain";
constexpr const char* CreditElsewhere = "Credit masih ada di meja lain, ambil credit terlebih dahulu";
constexpr const char* Goodbye = "Terima kasih telah bermain. Sampai jumpa lagi!";
constexpr const char* RoundOpen = "Ronde belum selesai, buka semua kartu terlebih dahulu";
constexpr const char* CreditLeft = "Credit masih ada, cancel credit terlebih dahulu";
constexpr const char* BalanceFull =
    "Saldo Anda sudah mencapai batas maksimum. Sisa credit tetap di meja dan dapat dimainkan";

// The refused join carries a list (or a short notice) after two characters the client skips.
std::string refusedJoin(const std::string& listOrNotice)
{
    return msg::compose(msg::JoinAnswer{.answer = "0\r" + listOrNotice});
}

void onHeartbeat(Context& c)
{
    c.answer(msg::compose(msg::HeartbeatAnswer{}));
}
// Store::None means no transaction, so onHeartbeat must not touch the database while it is routed
// like this.
const Routes::Add<msg::Heartbeat> heartbeat{{.handler = &onHeartbeat, .store = Store::None}};

void onTableList(Context& c)
{
    const rooms::Room* room = rooms::roomByValue(msg::read<msg::TableListQuery>(c.message).room.valInt());
    if (!room) {
        c.answer(msg::compose(msg::TableList{.list = NoRoom}));
        return;
    }
    c.answer(out::tableList(store::roomList(c.db(), room->value)));
}
const Routes::Add<msg::TableListQuery> tableList{{.handler = &onTableList}};

void onSpecialHands(Context& c)
{
    // A number outside the tables' range counts as no table, and the answer is then an empty list
    // rather than silence.
    const std::optional<int64_t> table =
        msg::read<msg::SpecialHandsQuery>(c.message).tableNo.whole(rooms::FirstTable, rooms::LastTable);
    c.answer(out::specialHands(table ? store::specialHands(c.db(), *table, 50)
                                     : std::vector<store::SpecialHand>{}));
}
const Routes::Add<msg::SpecialHandsQuery> specialHands{{.handler = &onSpecialHands}};

void onHistory(Context& c)
{
    c.answer(out::history(store::history(c.db(), c.accountId(), 50)));
}
const Routes::Add<msg::HistoryQuery> history{{.handler = &onHistory}};

} // namespace

// Seats the player at a table, or refuses with a text or the room's list. The order of the tests
// matters: the player's own seat is looked at before the closed and occupied tests, and an old
// seat must be settled and empty before it is given up, which happens before the new one is taken.
void Game::onJoin(Context& c)
{
    const std::optional<int64_t> tableNo =
        msg::read<msg::JoinTable>(c.message).tableNo.whole(rooms::FirstTable, rooms::LastTable);
    const std::optional<store::TableState> table = tableNo ? store::loadTable(db_, *tableNo) : std::nullopt;
    if (!table) {
        send(c.id, refusedJoin(NoTable));
        return;
    }
    const int64_t account = c.session.accountId;
    const std::optional<store::Seat> mine = store::seatOf(db_, account);
    // Joining the table one already sits at succeeds without a write, even when it has been closed
    // since. Without this test the occupied test further down would find the player's own seat and
    // refuse.
    if (mine && mine->tableNo == table->tableNo) {
        send(c.id, msg::compose(msg::JoinAnswer{.answer = "1"}));
        return;
    }
    if (table->closed) {
        send(c.id, refusedJoin(ClosedTable));
        return;
    }
    if (mine) {
        std::optional<store::Round> round = store::latestRound(db_, account);
        if (round && round->open() && !settleCollected(*round)) {
            send(c.id, refusedJoin(CreditElsewhere));
            return;
        }
        // Read again instead of using mine, which was loaded before settleCollected had its chance
        // to change the seat's credit.
        if (store::seatOf(db_, account)->credit > 0) {
            send(c.id, refusedJoin(CreditElsewhere));
            return;
        }
        store::freeSeat(db_, mine->tableNo);
    }
    if (store::seatAt(db_, table->tableNo)) {
        send(c.id, refusedJoin(out::tableList(store::roomList(db_, table->room))));
        return;
    }
    store::takeSeat(db_, table->tableNo, account, c.now);
    c.session.idleNoticeSent = false;
    send(c.id, msg::compose(msg::JoinAnswer{.answer = "1"}));
}

namespace {

// Moves 100 table credits, worth 100 * d of balance, all or nothing except where d is 1. With d at
// 10 and a balance of 900, the 1,000 needed is not there and nothing moves; with d at 1 and a
// balance of 40, the 40 move. A refusal is answered too, with both figures unchanged; a player
// without a seat or account gets no answer.
void onCreditIn(Context& c)
{
    const std::optional<store::Seat> seat = store::seatOf(c.db(), c.accountId());
    const std::optional<store::Account> account = store::accountById(c.db(), c.accountId());
    if (!seat || !account)
        return;
    const int room = store::loadTable(c.db(), seat->tableNo)->room;
    const int64_t d = rooms::creditDivisor(room);
    int64_t amount = 100 * d;
    if (account->balance < amount && d == 1)
        amount = account->balance; // the small rooms take what is left
    // The first test keeps a small room from booking an empty move when the balance is 0. The
    // ceiling is compared in table credits, not in balance units, so it is the same for every
    // divisor.
    const bool allowed =
        amount > 0 && account->balance >= amount && seat->credit / d + amount / d <= MaxTableCredits;
    if (allowed)
        store::applyLater(c.db(),
                          {.accountId = account->id,
                           .kind = "CREDIT_IN",
                           .balance = -amount,
                           .credit = amount,
                           .tableNo = seat->tableNo},
                          c.now);
    // Worked out from the figures read above with the same two changes as the move, so the two
    // must be altered together.
    const int64_t credit = seat->credit + (allowed ? amount : 0);
    const int64_t balance = account->balance - (allowed ? amount : 0);
    c.answer(msg::compose(msg::CreditAdded{.credit = credit, .balance = balance}));
}
const Routes::Add<msg::CreditIn> creditIn{
    {.handler = &onCreditIn, .store = Store::OwnRows, .reads = reads::Seat | reads::Account | reads::Table}};

} // namespace

void Game::onCreditOut(Context& c)
{
    const int64_t accountId = c.session.accountId;
    std::optional<store::Seat> seat = store::seatOf(db_, accountId);
    if (!seat)
        return;
    // Everything is read before the first write, and the moves' figures worked out here.
    std::optional<store::Round> round = store::latestRound(db_, accountId);
    const store::Account account = *store::accountById(db_, accountId);
    const int64_t d = rooms::creditDivisor(store::loadTable(db_, seat->tableNo)->room);
    // The seat is handed in and its credit used below without a second read, unlike in onJoin and
    // onLeave, which load the seat again after this call.
    const bool roundOpen = round && round->open() && !settleCollected(*round, &*seat);
    // Up to the balance's ceiling; what does not fit stays on the table.
    const int64_t moved = roundOpen ? 0 : std::min(seat->credit, creditThatFits(account.balance, d));
    if (moved > 0)
        store::applyLater(db_,
                          {.accountId = accountId,
                           .kind = "CREDIT_OUT",
                           .balance = moved,
                           .credit = -moved,
                           .tableNo = seat->tableNo},
                          c.now);
    const int64_t balance = account.balance + moved;
    const int64_t credit = seat->credit - moved;
    send(c.id, msg::compose(msg::CreditRemoved{.balance = balance, .credit = credit / d}));
    // An open round also leaves credit behind, but not for want of room in the balance, so it gets
    // no such notice.
    if (!roundOpen && credit > 0)
        send(c.id, msg::compose(msg::UserNotice{.text = BalanceFull, .mode = ""}));
}

// Both refusals go out with ends = 0 and leave the seat taken; ends = 1 is sent once the seat is
// free, or when the player had none.
void Game::onLeave(Context& c)
{
    const int64_t accountId = c.session.accountId;
    const std::optional<store::Seat> seat = store::seatOf(db_, accountId);
    if (seat) {
        std::optional<store::Round> round = store::latestRound(db_, accountId);
        if (round && round->open() && !settleCollected(*round)) {
            send(c.id, msg::compose(msg::Notice{.ends = 0, .text = RoundOpen}));
            return;
        }
        if (store::seatOf(db_, accountId)->credit > 0) {
            send(c.id, msg::compose(msg::Notice{.ends = 0, .text = CreditLeft}));
            return;
        }
        store::freeSeat(db_, seat->tableNo);
    }
    send(c.id, msg::compose(msg::Notice{.ends = 1, .text = Goodbye}));
}

namespace {

void onHangLeave(Context& c)
{
    // The client ends right after this: close the connection, whose end hangs the seat and
    // its credit until they time out.
    c.closeAfterAnswers();
}
const Routes::Add<msg::HangLeave> hangLeave{{.handler = &onHangLeave}};

} // namespace

} // namespace game
