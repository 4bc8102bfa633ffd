// Chat with the players: the latest lines, one conversation per player, reply, lock and unlock.
#include "console/Console.h"
#include "console/Html.h"
#include "console/OperatorActions.h"
#include "store/Accounts.h"
#include "store/Chat.h"

namespace console {

namespace {

QString lineHtml(const store::ChatLine& l)
{
    return "<li class=\"" + QString(l.fromPlayer ? "player" : "operator") + "\"><span class=\"at\">" +
           when(l.at) + "</span> <b>" + esc(l.fromPlayer ? l.player : l.operatorName) +
           "</b>: <span class=\"text\">" + esc(l.text) + "</span></li>";
}

QString playerLink(const std::string& name)
{
    // The name is percent-encoded first, so that it stays one query value ("a&b" becomes a%26b),
    // and then passes through esc() for the attribute it stands in.
    return "<a href=\"/chat/player?name=" + esc(QUrl::toPercentEncoding(QString::fromStdString(name))) +
           "\">" + esc(name) + "</a>";
}

// The name comes from an address or a form, so it is normalised before the lookup. Callers must
// handle the empty result of an unknown name.
std::optional<store::Account> namedPlayer(const Context& c, const QString& name)
{
    return store::findAccount(c.db, store::normaliseName(name.toStdString()));
}

Response overview(const Context& c)
{
    // The players with lines, newest conversation first.
    QString items;
    std::vector<std::string> seen;
    const std::vector<store::ChatLine> lines = store::latestChat(c.db, 0, 200);
    // Walking from the end meets each player's newest line first, and seen drops their older ones:
    // lines from A, B, A give the list A, B, with A's last text. Only players within the 200 lines
    // read can appear.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (std::find(seen.begin(), seen.end(), it->player) != seen.end())
            continue;
        seen.push_back(it->player);
        // A conversation whose newest line is the operator's is marked "(dibalas)", so those still
        // waiting for a reply stand out.
        items += "<li>" + playerLink(it->player) + " <span class=\"at\">" + when(it->at) + "</span> " +
                 esc(it->fromPlayer ? it->text : "(dibalas) " + it->text) + "</li>";
    }
    return c.page("Chat", "<p>Nama operator yang dilihat pemain: <b>" + esc(c.current().chatOperator) +
                              "</b></p><ul class=\"conversations\" data-live=\"chat\">" +
                              (items.isEmpty() ? "<li>Belum ada chat.</li>" : items) + "</ul>");
}

Response conversation(const Context& c)
{
    const QString name = c.request.query.queryItemValue("name", QUrl::FullyDecoded);
    const std::optional<store::Account> a = namedPlayer(c, name);
    if (!a)
        return Context::done("/chat", "Pemain " + name + " tidak ada.");
    QString lines;
    for (const store::ChatLine& l : store::latestChat(c.db, a->id, 100))
        lines += lineHtml(l);
    const QString csrf = QString::fromStdString(c.session.csrf);
    // The forms carry the stored account name, not the spelling in the address, and the session's
    // token, without which dispatch() refuses a POST.
    const QString who = hidden("name", QString::fromStdString(a->name));
    const bool locked = store::chatLocked(c.db, a->id);
    return c.page("Chat dengan " + QString::fromStdString(a->name),
                  "<ul class=\"lines\" data-live=\"chat\">" + lines + "</ul>" +
                      form("/chat/reply", csrf, who,
                           "<input name=\"text\" maxlength=\"150\" required placeholder=\"Balasan\" "
                           "autocomplete=\"off\">" +
                               button("Kirim")) +
                      (locked ? "<p>Chat pemain ini dikunci.</p>" +
                                    form("/chat/unlock", csrf, who, button("Buka kunci"))
                              : form("/chat/lock", csrf, who, button("Kunci chat"))));
}

// The result goes into a redirect and not into markup, hence no esc(). It already holds a "?", so
// callers append further items with "&".
QString back(const store::Account& a)
{
    return "/chat/player?name=" + QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(a.name)));
}

Response reply(const Context& c)
{
    const std::optional<store::Account> a = namedPlayer(c, c.request.field("name"));
    // Trimming comes before the test, so a text of blanks counts as empty and is not stored.
    const QString text = c.request.field("text").trimmed();
    if (!a || text.isEmpty())
        return Context::done("/chat", "Balasan tidak terkirim: pemain tidak ada atau teks kosong.");
    const QStringList words =
        chatReply(c.db, c.session.op.name, *a, c.current().chatOperator, text.toStdString(), c.now);
    // push() commits before it tells the game, so the reply is stored whatever it returns; false
    // only changes the notice to "Tersimpan; pemain tidak online."
    const bool told = c.push(words);
    QString to = back(*a);
    QUrlQuery q;
    // The notice is percent-encoded before it becomes a query item, so a "&" or "%" in it could
    // not split or alter the value; the page decodes it again.
    q.addQueryItem("info", QString::fromUtf8(QUrl::toPercentEncoding(
                               told ? QString("Terkirim.") : QString("Tersimpan; pemain tidak online."))));
    to += "&" + q.toString(QUrl::FullyEncoded);
    return Response::redirect(to);
}

// Serves both the lock and the unlock route. The result of push() is not used, as the notice is
// the same whether or not the game took the words.
Response lock(const Context& c, bool locked)
{
    const std::optional<store::Account> a = namedPlayer(c, c.request.field("name"));
    if (!a)
        return Context::done("/chat", "Pemain tidak ada.");
    const QStringList words = chatLock(c.db, c.session.op.name, *a, locked, c.now);
    c.push(words);
    QUrlQuery q;
    q.addQueryItem("info",
                   QString::fromUtf8(QUrl::toPercentEncoding(locked ? "Chat dikunci." : "Kunci dibuka.")));
    return Response::redirect(back(*a) + "&" + q.toString(QUrl::FullyEncoded));
}

} // namespace

void addChatScreens(std::vector<Route>& routes)
{
    // dispatch() runs the GET screens without a transaction and the POST ones inside one, so a
    // screen that writes has to be registered as POST.
    routes.push_back({"GET", "/chat", overview});
    routes.push_back({"GET", "/chat/player", conversation});
    routes.push_back({"POST", "/chat/reply", reply});
    routes.push_back({"POST", "/chat/lock", [](const Context& c) { return lock(c, true); }});
    routes.push_back({"POST", "/chat/unlock", [](const Context& c) { return lock(c, false); }});
}

} // namespace console
