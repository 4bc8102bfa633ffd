// The running text "t" to everyone or one table, the notices "u" and "m", opening and closing
// tables, and the update notice "au".
#include "console/Console.h"
#include "console/Html.h"
#include "console/OperatorActions.h"
#include "console/ServiceTexts.h"
#include "console/SettingsNotice.h"
#include "console/UpdateNotice.h"
#include "store/ConsoleQueries.h"
#include "store/Tables.h"

namespace console {

namespace {

// A positive table number, or nothing for an empty, malformed or overflowing text. Zero is refused
// as well, which leaves it free to mean every table in running.
std::optional<int64_t> tableNumber(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok && v > 0 ? std::optional<int64_t>(v) : std::nullopt;
}

// An operator who is not an administrator sees the current texts as plain text without a form. For
// an administrator the fields start with the current values, so saving after changing one field
// keeps the other.
QString textsForm(const Context& c)
{
    const game::Settings g = c.current();
    if (!c.session.op.admin())
        return "<p>" + esc(g.announcement) + " / " + esc(g.chatOperator) + "</p>";
    return form("/notices/texts", QString::fromStdString(c.session.csrf), {},
                "<label>Pengumuman <input name=\"announcement\" maxlength=\"200\" size=\"60\" value=\"" +
                    esc(g.announcement) +
                    "\"></label> <label>Nama operator <input name=\"chat_operator\" "
                    "maxlength=\"20\" value=\"" +
                    esc(g.chatOperator) + "\"></label> " + button("Simpan"));
}

// An empty table or player field addresses everyone; running and message rely on this meaning.
Response notices(const Context& c)
{
    return c.page(
        "Pengumuman",
        "<h2>Teks berjalan</h2>" +
            form("/notices/running", QString::fromStdString(c.session.csrf), {},
                 "<input name=\"text\" maxlength=\"200\" required placeholder=\"Teks\" size=\"60\"> "
                 "<input name=\"table\" type=\"number\" min=\"1\" placeholder=\"Meja (kosong: semua)\">" +
                     button("Kirim")) +
            "<h2>Pesan (kotak pesan, permainan berjalan terus)</h2>" +
            form("/notices/message", QString::fromStdString(c.session.csrf), {},
                 "<input name=\"text\" maxlength=\"200\" required placeholder=\"Teks\" size=\"60\"> "
                 "<input name=\"player\" maxlength=\"20\" placeholder=\"Pemain (kosong: semua)\">" +
                     button("Kirim")) +
            "<h2>Pengumuman saat login dan nama operator chat</h2>" + textsForm(c));
}

// The table field has three outcomes: empty goes to everyone, "7" goes to table 7, and "abc" or
// "0" is refused. The raw text is kept beside the parsed number because both the empty and the bad
// field parse to nothing; without it a mistyped number would send the text to everyone.
Response running(const Context& c)
{
    const QString text = c.request.field("text").trimmed().left(200);
    const QString tableText = c.request.field("table").trimmed();
    const std::optional<int64_t> table = tableNumber(tableText);
    if (text.isEmpty() || (!tableText.isEmpty() && !table))
        return Context::done("/notices", "Teks kosong atau nomor meja salah.");
    c.audit("running text", table ? QString("meja %1").arg(*table) : QString("semua"), text);
    // Committed before the game is called, so the audit row stands even when the call brings no
    // result.
    c.commit();
    // The lambda owns copies of the text and the number and so does not depend on this function's
    // locals. Table 0 stands for everyone. When the call returns nothing, the operator is told
    // that 0 players were reached.
    const int told = c.game
                         .call<int>([t = text.toStdString(), no = table.value_or(0)](game::Game& g) {
                             return g.announce(t, no);
                         })
                         .value_or(0);
    return Context::done("/notices", QString("Terkirim ke %1 pemain.").arg(told));
}

// Like running, but without a choice of table: the text goes through noticeAll, and the audit
// names the target as "semua".
Response notice(const Context& c)
{
    const QString text = c.request.field("text").trimmed().left(200);
    if (text.isEmpty())
        return Context::done("/notices", "Teks kosong.");
    c.audit("notice", "semua", text);
    c.commit();
    const int told =
        c.game.call<int>([t = text.toStdString()](game::Game& g) { return g.noticeAll(t); }).value_or(0);
    return Context::done("/notices", QString("Terkirim ke %1 pemain.").arg(told));
}

// To one player, or to everyone when the name is empty after normalising. An unknown name is
// refused before anything is written, so a typing error leaves no audit row.
Response message(const Context& c)
{
    const std::string player = store::normaliseName(c.request.field("player").toStdString());
    if (!player.empty() && !store::findAccount(c.db, player))
        return Context::done("/notices", "Pemain itu tidak ada.");
    // Cuts and cleans the text and writes the audit row in one step. An empty list means nothing
    // was left of the text and nothing was written, so the early return below needs no commit.
    const QStringList push =
        messageNotice(c.db, c.session.op.name, player, c.request.field("text").toStdString(), c.now);
    if (push.isEmpty())
        return Context::done("/notices", "Teks kosong.");
    c.commit();
    // Takes the text from the end of the push and not from the request, so the players read
    // exactly the cleaned text that the audit holds.
    const int told = c.game
                         .call<int>([t = push.last().toStdString(), player](game::Game& g) {
                             return g.message(t, player);
                         })
                         .value_or(0);
    return Context::done("/notices", QString("Terkirim ke %1 pemain.").arg(told));
}

// Changes the login announcement and the chat operator's name together: if either fails the check,
// neither is saved.
Response texts(const Context& c)
{
    const std::optional<ServiceTexts> t =
        parseServiceTexts(c.request.field("announcement").trimmed().toStdString(),
                          c.request.field("chat_operator").trimmed().toStdString());
    if (!t)
        return Context::done("/notices",
                             "Tidak disimpan: pengumuman 1 sampai 200 karakter, nama operator 1 sampai "
                             "20 karakter tanpa \">\".");
    saveServiceTexts(c.db, *t);
    c.audit("service texts", "semua",
            QString::fromStdString(t->announcement) + " / " + QString::fromStdString(t->chatOperator));
    // Saving, auditing and announcing all come before the commit, and the game is changed after
    // it. If the commit throws, the game keeps its old texts and does not run ahead of the
    // database.
    announceSettings(c.db);
    c.commit();
    // The returned true only gives call a result type; nobody reads it.
    c.game.call<bool>([t = *t](game::Game& g) {
        g.setServiceTexts(t.announcement, t.chatOperator);
        return true;
    });
    return Context::done("/notices", "Disimpan: berlaku untuk login berikutnya.");
}

// One row for each table. The button posts the opposite of the present state, and an operator who
// is not an administrator gets an empty cell, which keeps the row as wide as the heading.
Response tables(const Context& c)
{
    const QString csrf = QString::fromStdString(c.session.csrf);
    QString rows;
    for (const store::TableOverview& t : store::tableOverview(c.db)) {
        const QString no = QString::number(t.tableNo);
        // The four jackpots follow the order named in the column heading, so the two must change
        // together.
        rows +=
            row({no, QString::number(t.room), t.closed ? QString("tutup") : QString("buka"), esc(t.occupant),
                 QString("%1 / %2 / %3 / %4")
                     .arg(t.jackpot[0])
                     .arg(t.jackpot[1])
                     .arg(t.jackpot[2])
                     .arg(t.jackpot[3]),
                 esc(t.marks),
                 c.session.op.admin()
                     ? form(t.closed ? "/tables/open" : "/tables/close", csrf, hidden("table", no),
                            button(t.closed ? "Buka" : "Tutup", "table-" + no))
                     : QString()});
    }
    return c.page("Meja",
                  table({"Meja", "Ruang", "Status", "Pemain", "Jackpot (RF / 5K / SF / 4K)", "Tanda", ""},
                        rows, "Tidak ada meja."));
}

// Checks that the table exists before it writes. It sets a state and does not toggle: closing a
// closed table leaves it closed, though it adds another audit row. Only the database is touched
// here; the game is not called.
Response setClosed(const Context& c, bool closed)
{
    const std::optional<int64_t> no = tableNumber(c.request.field("table"));
    if (!no || !store::loadTable(c.db, *no))
        return Context::done("/tables", "Meja itu tidak ada.");
    store::setTableClosed(c.db, *no, closed);
    c.audit(closed ? "table close" : "table open", QString("meja %1").arg(*no));
    return Context::done("/tables", QString("Meja %1 %2.").arg(*no).arg(closed ? "ditutup" : "dibuka"));
}

Response update(const Context& c)
{
    const game::Settings g = c.current();
    // The name serves as both label and field name. The three values go into one arg call, which
    // does not search inserted text for further markers; with chained calls, a "%20" in an address
    // could be taken for a marker.
    const auto input = [](const char* name, const QString& value, const char* type = "text") {
        return QString("<label>%1 <input name=\"%1\" type=\"%2\" value=\"%3\"></label> ")
            .arg(name, type, esc(value));
    };
    // These field names are the ones saveUpdate reads back, so rename them in both places.
    const QString fields = input("min_version", QString::number(g.minVersion), "number") +
                           input("update_url", QString::fromStdString(g.updateUrl)) +
                           input("update_size", QString::number(g.updateSize), "number") +
                           input("update_page", QString::fromStdString(g.updatePage));
    // Without administrator rights the same fields appear outside a form and without a button, so
    // they show the values but cannot be posted.
    return c.page(
        "Pemberitahuan update",
        "<p>Klien dengan versi di bawah <b>min_version</b> mendapat alamat paket bertanda tangan "
        "(update_url, ukurannya update_size) dan halaman update_page; tanpa alamat mereka ditolak.</p>" +
            (c.session.op.admin()
                 ? form("/update", QString::fromStdString(c.session.csrf), {}, fields + button("Simpan"))
                 : "<p>" + fields + "</p>"));
}

// All four fields are checked as a whole, and a single bad one leaves the stored notice unchanged.
Response saveUpdate(const Context& c)
{
    const auto text = [&c](const char* name) { return c.request.field(name).trimmed().toStdString(); };
    const std::optional<UpdateNotice> n =
        parseUpdateNotice(text("min_version"), text("update_url"), text("update_size"), text("update_page"));
    if (!n)
        return Context::done("/update",
                             "Tidak disimpan: alamat http(s) tanpa spasi, ukuran dan versi berupa angka.");
    saveUpdateNotice(c.db, *n);
    c.audit("update notice", "semua klien",
            QString("versi %1, %2, %3 byte, %4")
                .arg(n->minVersion)
                .arg(QString::fromStdString(n->url))
                .arg(n->size)
                .arg(QString::fromStdString(n->page)));
    announceSettings(c.db);
    c.commit();
    // After the commit, for the same reason as in texts: the game must not hand out a notice that
    // the database does not hold.
    c.game.call<bool>([n = *n](game::Game& g) {
        g.setUpdateNotice(n.minVersion, n.url, n.size, n.page);
        return true;
    });
    return Context::done("/update", "Pemberitahuan update disimpan.");
}

} // namespace

// The routes ending in true are those whose forms the pages draw only for an administrator: the
// service texts, opening and closing tables, and the update notice. Keep the flag and the admin()
// checks in the pages in step.
void addNoticeScreens(std::vector<Route>& routes)
{
    routes.push_back({"GET", "/notices", notices});
    routes.push_back({"POST", "/notices/running", running});
    routes.push_back({"POST", "/notices/notice", notice});
    routes.push_back({"POST", "/notices/message", message});
    routes.push_back({"POST", "/notices/texts", texts, true});
    routes.push_back({"GET", "/tables", tables});
    routes.push_back({"POST", "/tables/close", [](const Context& c) { return setClosed(c, true); }, true});
    routes.push_back({"POST", "/tables/open", [](const Context& c) { return setClosed(c, false); }, true});
    routes.push_back({"GET", "/update", update});
    routes.push_back({"POST", "/update", saveUpdate, true});
}

} // namespace console
