// Players (search, balance, bank history, bonus credit, the account lock, kick) and password
// reset requests.
#include "console/Console.h"
#include "console/Html.h"
#include "console/OperatorActions.h"
#include "store/AccountLock.h"
#include "store/Bank.h"
#include "store/ConsoleQueries.h"
#include "store/Profiles.h"

namespace console {

namespace {

// The same figure stands in the amount input of player() and in the refusal text of bonus(), so
// the three have to change together.
constexpr int64_t MaxBonusGrant = 100'000'000;

// Percent-encodes the name so that characters with a meaning in an address stay inside the one
// query value: "a&b" becomes name=a%26b. Where the result goes into HTML it still needs esc(), as
// in players().
QString playerHref(const std::string& name)
{
    return "/players/one?name=" + QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(name)));
}

// Normalises the typed name before the lookup, as the search does. Callers go on with the name of
// the account found, not with the text that was sent.
std::optional<store::Account> namedPlayer(const Context& c, const QString& name)
{
    return store::findAccount(c.db, store::normaliseName(name.toStdString()));
}

// Reads a whole number above zero, allowing spaces around it: " 25 " gives 25, while an empty
// text, "12x", "0", "-3" and a number too large for 64 bits all give nothing.
std::optional<int64_t> positive(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok && v > 0 ? std::optional<int64_t>(v) : std::nullopt;
}

Response players(const Context& c)
{
    // The text is cut to 20 characters before the search, and the cut text is what the search box
    // shows again.
    const QString q = c.request.query.queryItemValue("q", QUrl::FullyDecoded).left(20);
    QString rows;
    for (const store::PlayerFound& p : store::findPlayers(c.db, store::normaliseName(q.toStdString()), 50))
        rows += row({"<a href=\"" + esc(playerHref(p.name)) + "\">" + esc(p.name) + "</a>",
                     QString::number(p.balance), QString::number(p.bonus)});
    return c.page("Pemain", "<form method=\"get\" action=\"/players\"><input name=\"q\" value=\"" + esc(q) +
                                "\" placeholder=\"Nama pemain\">" + button("Cari") + "</form>" +
                                table({"Nama", "Saldo", "Bonus"}, rows, "Tidak ada pemain yang cocok."));
}

// The account's latest ledger rows, every column the money check adds up.
QString ledgerTable(const Context& c, int64_t accountId)
{
    QString rows;
    for (const store::LedgerRow& l : store::latestLedgerRows(c.db, accountId, 50)) {
        QStringList cells{when(l.at), esc(l.kind)};
        // The order of these figures has to match the headings given to table() below, four
        // changes first and then the two resulting amounts, since cells and headings are paired
        // only by position.
        for (const int64_t figure : {l.dBalance, l.dCredit, l.dStake, l.dBonus, l.balance, l.credit})
            cells << QString::number(figure);
        // Table number 0 stands for no table and leaves the cell blank.
        cells << (l.tableNo ? QString::number(l.tableNo) : QString()) << esc(l.note);
        rows += row(cells);
    }
    return table({"Waktu", "Jenis", "Saldo +/-", "Kredit +/-", "Taruhan +/-", "Bonus +/-", "Saldo", "Kredit",
                  "Meja", "Catatan"},
                 rows, "Belum ada baris.");
}

// Gathers everything about one account on a page: figures, the forms for lock, bonus and kick, the
// bank history and the ledger. The forms carry the stored account name in a hidden field, so each
// action looks the account up again when it is posted.
Response player(const Context& c)
{
    const std::optional<store::Account> a =
        namedPlayer(c, c.request.query.queryItemValue("name", QUrl::FullyDecoded));
    if (!a)
        return Context::done("/players", "Pemain itu tidak ada.");
    QString bank;
    for (const store::BankRow& r : store::bankRows(c.db, a->id, 50))
        bank += row({when(r.at), esc(r.kind), esc(r.player), QString::number(r.amount)});
    const QString csrf = QString::fromStdString(c.session.csrf);
    const QString who = hidden("name", QString::fromStdString(a->name));
    // Read once, so the state shown, the hidden value and the button's label agree. The form posts
    // the state wanted: a locked account sends locked=0, an open one locked=1.
    const bool locked = store::accountLocked(c.db, a->id);
    return c.page(
        "Pemain " + QString::fromStdString(a->name),
        "<ul class=\"figures\"><li>Saldo: <b id=\"balance\">" + QString::number(a->balance) +
            "</b></li><li>Bonus: <b>" + QString::number(store::bonusOf(c.db, a->id)) +
            "</b></li><li>Akun: <b id=\"account-state\">" + (locked ? "dikunci" : "aktif") +
            "</b></li></ul>" + "<h2>Kunci akun</h2>" +
            form("/players/lock", csrf, who + hidden("locked", locked ? "0" : "1"),
                 button(locked ? "Buka kunci akun" : "Kunci akun (pemain yang online dikeluarkan)")) +
            "<h2>Beri bonus</h2>" +
            form("/players/bonus", csrf, who,
                 "<input name=\"amount\" type=\"number\" min=\"1\" max=\"100000000\" required>" +
                     button("Beri bonus")) +
            "<h2>Keluarkan dari permainan</h2>" +
            form("/players/kick", csrf, who,
                 "<input name=\"text\" maxlength=\"200\" value=\"Anda dikeluarkan oleh operator\">" +
                     button("Keluarkan")) +
            "<h2>Riwayat bank</h2>" +
            table({"Waktu", "Jenis", "Pemain", "Jumlah"}, bank, "Belum ada riwayat.") +
            "<h2>Buku besar (50 terakhir)</h2>" + ledgerTable(c, a->id));
}

// Grants the bonus first and tells the player afterwards. An unknown player leads back to the
// search, while a bad amount or a limit leads back to the player's own page.
Response bonus(const Context& c)
{
    const std::optional<store::Account> a = namedPlayer(c, c.request.field("name"));
    const std::optional<int64_t> amount = positive(c.request.field("amount"));
    if (!a)
        return Context::done("/players", "Pemain itu tidak ada.");
    // The empty case is tested first because the comparison reads the value. An amount of
    // 100000000 passes and 100000001 is refused.
    if (!amount || *amount > MaxBonusGrant)
        return Context::done(playerHref(a->name), "Jumlah bonus 1 sampai 100000000.");
    // Declared outside the try block because the push and the new bonus figure are needed after
    // it.
    BonusGranted granted;
    try {
        granted = grantBonus(c.db, c.session.op.name, *a, *amount, c.now);
    } catch (const store::LimitError& e) {
        return Context::done(playerHref(a->name), QString::fromStdString(e.what()));
    }
    // The grant stands whether or not the player is reached; the result only decides if the answer
    // adds that the player was told.
    const bool told = c.push(granted.push);
    return Context::done(playerHref(a->name),
                         QString("Bonus %1 diberikan, bonus sekarang %2.").arg(*amount).arg(granted.bonus) +
                             (told ? " Pemain sudah diberi tahu." : ""));
}

Response kick(const Context& c)
{
    const std::optional<store::Account> a = namedPlayer(c, c.request.field("name"));
    if (!a)
        return Context::done("/players", "Pemain itu tidak ada.");
    QString text = c.request.field("text").trimmed();
    if (text.isEmpty())
        text = "Anda dikeluarkan oleh operator";
    // Audited and committed before the game is asked, so the attempt stays on record even when the
    // player turns out to be offline.
    c.audit("kick", QString::fromStdString(a->name), text.left(200));
    c.commit();
    // The closure holds its own copies of the name and the text, so it does not depend on this
    // function's variables. A call that brings back no result counts as not sent, which the
    // operator sees as a player who is not online.
    const bool sent =
        c.game.call<bool>([n = a->name, t = text.toStdString()](game::Game& g) { return g.kick(n, t); })
            .value_or(false);
    return Context::done(playerHref(a->name), sent ? "Pemain dikeluarkan." : "Pemain tidak online.");
}

// Sets the lock to the value asked for instead of flipping it, so a page opened before another
// operator's change cannot reverse that change by accident.
Response lock(const Context& c)
{
    const std::optional<store::Account> a = namedPlayer(c, c.request.field("name"));
    const QString wanted = c.request.field("locked");
    if (!a)
        return Context::done("/players", "Pemain itu tidak ada.");
    // Only the two exact values pass. A missing or altered field is refused here, because the
    // comparison below would otherwise read it as a request to unlock.
    if (wanted != "0" && wanted != "1")
        return Context::done(playerHref(a->name), "Permintaan tidak sah.");
    const bool locked = wanted == "1";
    // The lock is set before the push that removes the player. The push result matters only for
    // the wording after locking; after unlocking, the answer is the same either way.
    const QStringList push = accountLock(c.db, c.session.op.name, *a, locked, c.now);
    const bool kicked = c.push(push);
    return Context::done(playerHref(a->name), !locked  ? "Kunci akun dibuka."
                                              : kicked ? "Akun dikunci, pemain dikeluarkan."
                                                       : "Akun dikunci.");
}

// A request that matches no account has an empty player name. It gets no button for a temporary
// password, as there is no account to set one on, and can only be closed.
Response resets(const Context& c)
{
    QString rows;
    const QString csrf = QString::fromStdString(c.session.csrf);
    for (const store::ResetRequest& r : store::openResetRequests(c.db)) {
        const QString id = hidden("id", QString::number(r.id));
        rows +=
            row({QString::number(r.id), when(r.at), esc(r.holder), esc(r.bankAccount),
                 r.player.empty() ? QString("(tidak cocok dengan akun)") : esc(r.player), esc(r.mobile),
                 (r.player.empty() ? QString()
                                   : form("/resets/password", csrf, id, button("Setel sandi sementara"))) +
                     form("/resets/done", csrf, id, button("Selesai"))});
    }
    return c.page("Permintaan reset sandi",
                  "<p>Telepon nomor yang terdaftar, pastikan pemiliknya, lalu setel sandi sementara dan "
                  "sebutkan lewat telepon.</p>" +
                      table({"No", "Waktu", "Nama rekening", "No rekening", "Pemain", "No HP", ""}, rows,
                            "Tidak ada permintaan yang terbuka."));
}

Response resetPassword(const Context& c)
{
    // A missing or malformed id skips the reset and ends in the same refusal as a request that is
    // not open or has no matching account.
    const std::optional<int64_t> id = positive(c.request.field("id"));
    const std::optional<TemporaryPassword> t =
        id ? resetWithTemporaryPassword(c.db, c.session.op.name, *id, c.settings.pwhash, c.now)
           : std::nullopt;
    if (!t)
        return Context::done("/resets", "Permintaan itu tidak terbuka atau tidak cocok dengan akun.");
    // Shown once, in this answer only: it is not stored in the clear and not sent again.
    return c.page("Sandi sementara", "<p>Sandi sementara untuk <b>" + esc(t->request.player) + "</b> (HP " +
                                         esc(t->request.mobile) +
                                         "):</p><p class=\"secret\" id=\"temporary\">" + esc(t->password) +
                                         "</p><p>Hanya ditampilkan sekali. Minta pemain menggantinya setelah "
                                         "masuk.</p><p><a href=\"/resets\">Kembali</a></p>");
}

// The id is tested before closeReset() reads it, so a bad id never reaches the store and gets the
// same answer as a request that is no longer open.
Response resetDone(const Context& c)
{
    const std::optional<int64_t> id = positive(c.request.field("id"));
    if (!id || !closeReset(c.db, c.session.op.name, *id, c.now))
        return Context::done("/resets", "Permintaan itu tidak terbuka.");
    return Context::done("/resets", "Permintaan ditutup.");
}

} // namespace

// The paths here have to match those written into the forms and links above. None of these routes
// sets the extra flag that the operator and settings routes set to true.
void addPlayerScreens(std::vector<Route>& routes)
{
    routes.push_back({"GET", "/players", players});
    routes.push_back({"GET", "/players/one", player});
    routes.push_back({"POST", "/players/bonus", bonus});
    routes.push_back({"POST", "/players/kick", kick});
    routes.push_back({"POST", "/players/lock", lock});
    routes.push_back({"GET", "/resets", resets});
    routes.push_back({"POST", "/resets/password", resetPassword});
    routes.push_back({"POST", "/resets/done", resetDone});
}

} // namespace console
