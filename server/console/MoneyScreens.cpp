// The dashboard, deposit confirmations and withdrawals.
#include "console/BookScreens.h"
#include "console/Console.h"
#include "console/Html.h"
#include "console/OperatorActions.h"
#include "store/Audit.h"
#include "store/Bank.h"
#include "store/ConsoleQueries.h"
#include "store/Db.h"
#include "store/Profiles.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace console {

namespace {

// A form holding one posted id: the session's csrf token and the id travel as form fields, so a
// row can have several such forms, each with its own path. extra is markup placed as it stands in
// front of the button; a caller putting data in it must escape that data first.
QString idForm(const Context& c, const QString& action, int64_t id, const QString& label,
               const QString& extra = {})
{
    return form(action, QString::fromStdString(c.session.csrf), hidden("id", QString::number(id)),
                extra + button(label));
}

// Nothing for an empty, non-numeric or overflowing text, where toLongLong clears ok, and nothing
// for zero or less: "17" gives 17, while "0", "-3" and "17x" give nothing. The callers answer a
// missing id as they answer one that is no longer pending.
std::optional<int64_t> postedId(const Context& c)
{
    bool ok = false;
    const qlonglong id = c.request.field("id").toLongLong(&ok);
    return ok && id > 0 ? std::optional<int64_t>(id) : std::nullopt;
}

// Every figure is read afresh from the database for each request. The three waiting counts are the
// sizes of the same lists that poll reports, so the dashboard and the menu agree.
Response dashboard(const Context& c)
{
    // Every process's players where several share the database.
    const std::optional<int64_t> players = c.online();
    // A dash when the number of players is unknown, so that it is not read as zero; poll sends 0
    // in that case.
    const QString online = players ? QString::number(*players) : QString("-");
    QString rooms;
    for (const store::RoomSeats& r : store::seatsPerRoom(c.db))
        rooms += row({esc(QString::number(r.room)), QString::number(r.seats), QString::number(r.credit)});
    QString audit;
    // Operator, target and detail are free text from the audit and go through esc before they
    // enter the table.
    for (const store::AuditRow& a : store::latestAudit(c.db, 15))
        audit += row({when(a.at), esc(a.op), esc(a.action), esc(a.target), esc(a.detail)});
    // The running time comes from seconds, with hours left uncapped: 93780 seconds make 93780 /
    // 3600 = 26 hours and 93780 / 60 % 60 = 3 minutes. The size in KiB is rounded down.
    const QString content =
        "<ul class=\"figures\">" + todaysFiguresHtml(c) + "<li>Pemain online: <b id=\"online\">" + online +
        "</b></li><li>Deposit menunggu: <b>" + QString::number(store::pendingConfirmationList(c.db).size()) +
        "</b></li><li>Penarikan menunggu: <b>" + QString::number(store::pendingWithdrawals(c.db).size()) +
        "</b></li><li>Reset sandi terbuka: <b>" + QString::number(store::openResetRequests(c.db).size()) +
        "</b></li><li>Jumlah pemain: <b>" + QString::number(store::playerCount(c.db)) +
        "</b></li><li>Total saldo: <b>" + QString::number(store::balanceTotal(c.db)) +
        "</b></li><li>Server: <b>berjalan " + QString::number((c.now - c.startedAt) / 3600) + " jam " +
        QString::number((c.now - c.startedAt) / 60 % 60) + " menit</b>, basis data <b>" +
        QString::number(c.db.storedBytes() / 1024) + " KiB</b></li></ul><h2>Kursi per ruang</h2>" +
        table({"Ruang", "Kursi terisi", "Kredit di meja"}, rooms, "Tidak ada kursi terisi.") +
        "<h2>Audit terakhir</h2>" +
        table({"Waktu", "Operator", "Tindakan", "Sasaran", "Keterangan"}, audit, "Belum ada.");
    return c.page("Dasbor", content);
}

// The counts the pages' script polls for the menu.
Response poll(const Context& c)
{
    // The casts give QJsonValue one exact integer type, as a size_t would fit several of its
    // constructors. "chat" is not the size of a list like the three before it, but the value
    // latestPlayerChatLine returns.
    const QJsonObject o{
        {"deposits", static_cast<qint64>(store::pendingConfirmationList(c.db).size())},
        {"withdrawals", static_cast<qint64>(store::pendingWithdrawals(c.db).size())},
        {"resets", static_cast<qint64>(store::openResetRequests(c.db).size())},
        {"chat", static_cast<qint64>(store::latestPlayerChatLine(c.db))},
        {"online", static_cast<qint64>(c.online().value_or(0))},
    };
    Response r;
    r.contentType = "application/json";
    r.body = QJsonDocument(o).toJson(QJsonDocument::Compact);
    return r;
}

// Each row has two separate forms, so a reason typed there is posted with that row's id and only
// when rejecting.
Response deposits(const Context& c)
{
    QString rows;
    for (const store::Confirmation& k : store::pendingConfirmationList(c.db))
        rows += row({QString::number(k.id), when(k.at), esc(k.player), QString::number(k.amount),
                     idForm(c, "/deposits/approve", k.id, "Setujui") +
                         idForm(c, "/deposits/reject", k.id, "Tolak",
                                "<input name=\"reason\" placeholder=\"Alasan\" maxlength=\"100\">")});
    return c.page("Konfirmasi deposit", table({"No", "Waktu", "Pemain", "Jumlah", ""}, rows,
                                              "Tidak ada konfirmasi deposit yang menunggu."));
}

// Begins with a space because it is appended to a finished sentence.
QString toldText(bool told)
{
    return told ? " Pemain sudah diberi tahu." : " Pemain tidak online: terlihat saat login berikutnya.";
}

// Both decisions on a confirmation. The shared action changes the store and writes the audit row;
// this handler reads the fields, turns each outcome into a text for the operator and pushes the
// news to the player. d stays empty both for a bad id and for a confirmation already decided,
// perhaps by another operator.
Response decideDeposit(const Context& c, bool approve)
{
    const std::optional<int64_t> id = postedId(c);
    std::optional<ActionDone> d;
    try {
        // The reason is cut to 100 characters here too, since the form's maxlength binds only a
        // browser. An approval passes an empty reason, which keeps the reason clause out of its
        // audit row.
        if (id)
            d = console::decideConfirmation(c.db, c.session.op.name, *id, approve, c.now,
                                            approve ? std::string()
                                                    : c.request.field("reason").left(100).toStdString());
    } catch (const store::LimitError& e) {
        return Context::done("/deposits", QString::fromStdString(e.what()));
    }
    if (!d)
        return Context::done("/deposits", "Konfirmasi itu tidak menunggu lagi.");
    const QString player = QString::fromStdString(d->decided.player);
    // A rejection comes back with an empty push, so there is nothing to send.
    if (!approve)
        return Context::done("/deposits", "Deposit " + player + " ditolak.");
    const bool told = c.push(d->push);
    return Context::done("/deposits", QString("Deposit %1 sebesar %2 disetujui, saldo %3.")
                                              .arg(player)
                                              .arg(d->decided.amount)
                                              .arg(d->decided.balance) +
                                          toldText(told));
}

Response withdrawals(const Context& c)
{
    QString rows;
    for (const store::Withdrawal& w : store::pendingWithdrawals(c.db))
        rows += row({QString::number(w.id), when(w.at), esc(w.player), QString::number(w.amount), esc(w.bank),
                     idForm(c, "/withdrawals/pay", w.id, "Sudah dibayar") +
                         idForm(c, "/withdrawals/reject", w.id, "Tolak")});
    return c.page("Penarikan", table({"No", "Waktu", "Pemain", "Jumlah", "Rekening", ""}, rows,
                                     "Tidak ada penarikan yang menunggu."));
}

// The mirror of decideDeposit: here the rejection is what changes the player's balance and is
// pushed, while a payment only marks the request.
Response decideWithdrawal(const Context& c, bool pay)
{
    const std::optional<int64_t> id = postedId(c);
    std::optional<ActionDone> d;
    try {
        if (id)
            d = console::decideWithdrawal(c.db, c.session.op.name, *id, pay, c.now);
    } catch (const store::LimitError& e) {
        return Context::done("/withdrawals", QString::fromStdString(e.what()));
    }
    if (!d)
        return Context::done("/withdrawals", "Penarikan itu tidak menunggu lagi.");
    const QString player = QString::fromStdString(d->decided.player);
    // Returns before the push, because a paid withdrawal carries no words for the player.
    if (pay)
        return Context::done(
            "/withdrawals",
            QString("Penarikan %1 sebesar %2 ditandai dibayar.").arg(player).arg(d->decided.amount));
    const bool told = c.push(d->push);
    return Context::done(
        "/withdrawals",
        QString("Penarikan %1 ditolak, dana kembali, saldo %2.").arg(player).arg(d->decided.balance) +
            toldText(told));
}

} // namespace

// Approve and reject, or pay and reject, have separate paths, and the lambdas turn the path into
// the flag. The decision therefore never depends on a posted field.
void addMoneyScreens(std::vector<Route>& routes)
{
    routes.push_back({"GET", "/", dashboard});
    routes.push_back({"GET", "/poll", poll});
    routes.push_back({"GET", "/deposits", deposits});
    routes.push_back({"POST", "/deposits/approve", [](const Context& c) { return decideDeposit(c, true); }});
    routes.push_back({"POST", "/deposits/reject", [](const Context& c) { return decideDeposit(c, false); }});
    routes.push_back({"GET", "/withdrawals", withdrawals});
    routes.push_back(
        {"POST", "/withdrawals/pay", [](const Context& c) { return decideWithdrawal(c, true); }});
    routes.push_back(
        {"POST", "/withdrawals/reject", [](const Context& c) { return decideWithdrawal(c, false); }});
}

} // namespace console
