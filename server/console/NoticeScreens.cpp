// The running text "t" to everyone or one table, and opening and closing tables.
#include "console/Console.h"
#include "console/Html.h"
#include "store/Tables.h"

namespace console {

namespace {

std::optional<int64_t> tableNumber(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok && v > 0 ? std::optional<int64_t>(v) : std::nullopt;
}

Response notices(const Context& c)
{
    return c.page(
        "Pengumuman",
        "<h2>Teks berjalan</h2>" +
            form("/notices/running", QString::fromStdString(c.session.csrf), {},
                 "<input name=\"text\" maxlength=\"200\" required placeholder=\"Teks\" size=\"60\"> "
                 "<input name=\"table\" type=\"number\" min=\"1\" placeholder=\"Meja (kosong: semua)\">" +
                     button("Kirim")) +
            "<p>Pengumuman saat login: <b>" + esc(c.settings.announcement) + "</b></p>");
}

Response running(const Context& c)
{
    const QString text = c.request.field("text").trimmed().left(200);
    const QString tableText = c.request.field("table").trimmed();
    const std::optional<int64_t> table = tableNumber(tableText);
    if (text.isEmpty() || (!tableText.isEmpty() && !table))
        return Context::done("/notices", "Teks kosong atau nomor meja salah.");
    c.audit("running text", table ? QString("meja %1").arg(*table) : QString("semua"), text);
    c.commit();
    const int told = c.game ? c.game->announce(text.toStdString(), table.value_or(0)) : 0;
    return Context::done("/notices", QString("Terkirim ke %1 pemain.").arg(told));
}

Response tables(const Context& c)
{
    store::Stmt s = c.db.query("SELECT t.table_no, t.room, t.closed, coalesce(a.name, '') FROM game_tables t "
                               "LEFT JOIN seats s ON s.table_no = t.table_no "
                               "LEFT JOIN accounts a ON a.id = s.account_id ORDER BY t.table_no");
    const QString csrf = QString::fromStdString(c.session.csrf);
    QString rows;
    while (s.step()) {
        const bool closed = s.integer(2) != 0;
        const QString no = QString::number(s.integer(0));
        rows += row(
            {no, QString::number(s.integer(1)), closed ? QString("tutup") : QString("buka"), esc(s.text(3)),
             c.session.op.admin() ? form(closed ? "/tables/open" : "/tables/close", csrf, hidden("table", no),
                                         button(closed ? "Buka" : "Tutup", "table-" + no))
                                  : QString()});
    }
    return c.page("Meja", table({"Meja", "Ruang", "Status", "Pemain", ""}, rows, "Tidak ada meja."));
}

Response setClosed(const Context& c, bool closed)
{
    const std::optional<int64_t> no = tableNumber(c.request.field("table"));
    if (!no || !store::loadTable(c.db, *no))
        return Context::done("/tables", "Meja itu tidak ada.");
    store::setTableClosed(c.db, *no, closed);
    c.audit(closed ? "table close" : "table open", QString("meja %1").arg(*no));
    return Context::done("/tables", QString("Meja %1 %2.").arg(*no).arg(closed ? "ditutup" : "dibuka"));
}

} // namespace

void addNoticeScreens(std::vector<Route>& routes)
{
    routes.push_back({"GET", "/notices", notices});
    routes.push_back({"POST", "/notices/running", running});
    routes.push_back({"GET", "/tables", tables});
    routes.push_back({"POST", "/tables/close", [](const Context& c) { return setClosed(c, true); }, true});
    routes.push_back({"POST", "/tables/open", [](const Context& c) { return setClosed(c, false); }, true});
}

} // namespace console
