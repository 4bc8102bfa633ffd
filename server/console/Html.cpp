/*
 * Puts the console's pages together as plain strings. Titles, labels, heads, names and attribute
 * values are escaped here, while parameters that carry markup (content, cells, rows, hidden
 * fields) go in unchanged, so the caller must have escaped what they hold. The pieces nest: row
 * feeds table, button and hidden feed form, and page wraps the result and uses form itself for the
 * logout button.
 */
#include "console/Html.h"

#include <QDateTime>

namespace console {

// Escapes in a single pass, so the ampersands it writes are not escaped again. Calling it twice on
// one text would do that: "<" becomes "&lt;" and then "&amp;lt;". Both kinds of quote are covered,
// which is why the result also fits inside an attribute.
QString esc(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString esc(std::string_view text)
{
    return esc(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// Takes seconds since the epoch, so 0 shows as 1970-01-01 00:00:00.
QString when(int64_t at)
{
    return QDateTime::fromSecsSinceEpoch(at, Qt::UTC).toString("yyyy-MM-dd HH:mm:ss");
}

// An empty who leaves out the whole menu, and csrf is then unused. The admin flag only decides
// which links are shown; it guards nothing.
QString page(const QString& title, const QString& content, const QString& notice, const QString& who,
             const QString& csrf, bool admin)
{
    QString menu;
    if (!who.isEmpty())
        menu =
            "<nav><a href=\"/\">Dasbor</a> <a href=\"/deposits\">Deposit <span id=\"n-deposits\"></span></a> "
            "<a href=\"/withdrawals\">Penarikan <span id=\"n-withdrawals\"></span></a> "
            "<a href=\"/chat\">Chat <span id=\"n-chat\"></span></a> "
            "<a href=\"/resets\">Reset sandi <span id=\"n-resets\"></span></a> "
            "<a href=\"/players\">Pemain</a> <a href=\"/books\">Pembukuan</a> <a "
            "href=\"/notices\">Pengumuman</a> "
            "<a href=\"/tables\">Meja</a> <a href=\"/update\">Update</a> " +
            QString(admin ? "<a href=\"/operators\">Operator</a> <a href=\"/settings\">Pengaturan</a> "
                          : "") +
            "<a href=\"/account\">Sandi saya</a> "
            "<span class=\"who\">" +
            esc(who) + "</span>" + form("/logout", csrf, {}, button("Keluar")) + "</nav>";
    return "<!DOCTYPE html><html lang=\"id\"><head><meta charset=\"utf-8\"><title>" + esc(title) +
           " - Konsol Kelvira</title><link rel=\"stylesheet\" href=\"/static/console.css\">"
           "<script src=\"/static/console.js\" defer></script></head><body>" +
           menu + "<main><h1>" + esc(title) + "</h1>" +
           (notice.isEmpty() ? QString() : "<p class=\"notice\" id=\"notice\">" + esc(notice) + "</p>") +
           content + "</main></body></html>";
}

QString form(const QString& action, const QString& csrf, const QString& hiddenFields, const QString& content)
{
    return "<form method=\"post\" action=\"" + esc(action) + "\">" + hidden("csrf", csrf) + hiddenFields +
           content + "</form>";
}

QString hidden(const QString& name, const QString& value)
{
    return "<input type=\"hidden\" name=\"" + esc(name) + "\" value=\"" + esc(value) + "\">";
}

// Even a row without cells yields "<tr></tr>", so table can take an empty rows string to mean that
// there were no rows at all.
QString row(const QStringList& cells)
{
    QString r = "<tr>";
    for (const QString& c : cells)
        r += "<td>" + c + "</td>";
    return r + "</tr>";
}

QString table(const QStringList& heads, const QString& rows, const QString& empty)
{
    if (rows.isEmpty())
        return "<p class=\"empty\">" + esc(empty) + "</p>";
    QString h = "<table><tr>";
    for (const QString& c : heads)
        h += "<th>" + esc(c) + "</th>";
    return h + "</tr>" + rows + "</table>";
}

QString button(const QString& label, const QString& cssClass)
{
    return "<button type=\"submit\"" + (cssClass.isEmpty() ? QString() : " class=\"" + esc(cssClass) + "\"") +
           ">" + esc(label) + "</button>";
}

} // namespace console
