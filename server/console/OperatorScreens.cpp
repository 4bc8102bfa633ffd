// The operator accounts, for an admin: the list, a new account, a change of role and removal
// (never of the last admin); and for every operator, a change of their own password.
#include "console/Console.h"
#include "console/Html.h"

namespace console {

namespace {

// The operator choice stands first, so a browser preselects the lesser role when the admin leaves
// the list alone.
constexpr const char* RoleChoice = "<option value=\"operator\">operator</option>"
                                   "<option value=\"admin\">admin</option>";

// Builds the two small forms at the end of an operator's row. The role form posts the role to
// have, not a request to toggle: a row with role "admin" carries role=operator under the button
// "Jadikan operator", so sending the same form twice asks for the same role twice.
QString roleForm(const Context& c, const store::OperatorRow& o)
{
    const QString other = o.role == "admin" ? "operator" : "admin";
    const QString who = hidden("name", QString::fromStdString(o.name));
    const QString csrf = QString::fromStdString(c.session.csrf);
    return form("/operators/role", csrf, who + hidden("role", other), button("Jadikan " + other)) +
           form("/operators/remove", csrf, who, button("Hapus", "danger"));
}

// Each row ends with its own role and removal forms, and the form for a new operator stands below
// the table. The limits in its inputs only help the browser; add() passes on whatever arrives and
// leaves the decision to the store.
Response list(const Context& c)
{
    QString rows;
    for (const store::OperatorRow& o : store::operators(c.db))
        rows += row({esc(o.name), esc(o.role), when(o.createdAt), roleForm(c, o)});
    return c.page(
        "Operator",
        table({"Nama", "Peran", "Dibuat", ""}, rows, "Belum ada operator.") + "<h2>Operator baru</h2>" +
            form("/operators/add", QString::fromStdString(c.session.csrf), {},
                 "<label>Nama <input name=\"name\" required maxlength=\"20\"></label> "
                 "<label>Kata sandi <input name=\"password\" type=\"password\" required minlength=\"10\" "
                 "maxlength=\"128\" autocomplete=\"new-password\"></label> "
                 "<label>Peran <select name=\"role\">" +
                     QString(RoleChoice) + "</select></label> " + button("Tambah")));
}

// Nothing is checked here: a bad name, password or role comes back from the store as an
// AccountError. One message lists all the conditions, because the exception's own text is not
// shown.
Response add(const Context& c)
{
    try {
        const store::Operator op = store::insertOperator(
            c.db, c.request.field("name").toStdString(), c.request.field("password").toStdString(),
            c.request.field("role").toStdString(), c.settings.pwhash, c.session.op.name, c.now);
        return Context::done("/operators", "Operator " + QString::fromStdString(op.name) + " ditambahkan.");
    } catch (const store::AccountError&) {
        return Context::done("/operators",
                             "Tidak ditambahkan: nama 3 sampai 20 huruf atau angka yang belum dipakai, "
                             "kata sandi 10 sampai 128 karakter, peran operator atau admin.");
    }
}

// The rule that the last admin keeps the role is enforced by the store, which refuses with an
// AccountError. The acting operator's name from the session goes along with the target's name from
// the form.
Response role(const Context& c)
{
    try {
        store::setOperatorRole(c.db, c.request.field("name").toStdString(),
                               c.request.field("role").toStdString(), c.session.op.name, c.now);
        return Context::done("/operators", "Peran diubah.");
    } catch (const store::AccountError&) {
        return Context::done("/operators",
                             "Tidak diubah: operator tidak ada, peran salah, atau dia admin terakhir.");
    }
}

// Works like role(): an unknown name and the last admin both end in the same refusal message.
Response remove(const Context& c)
{
    try {
        store::removeOperator(c.db, c.request.field("name").toStdString(), c.session.op.name, c.now);
        return Context::done("/operators", "Operator dihapus.");
    } catch (const store::AccountError&) {
        return Context::done("/operators", "Tidak dihapus: operator tidak ada atau dia admin terakhir.");
    }
}

Response account(const Context& c)
{
    return c.page(
        "Kata sandi saya",
        form("/account/password", QString::fromStdString(c.session.csrf), {},
             "<label>Kata sandi sekarang <input name=\"old\" type=\"password\" required "
             "autocomplete=\"current-password\"></label> "
             "<label>Kata sandi baru <input name=\"new\" type=\"password\" required minlength=\"10\" "
             "maxlength=\"128\" autocomplete=\"new-password\"></label> "
             "<label>Ulangi <input name=\"again\" type=\"password\" required minlength=\"10\" "
             "maxlength=\"128\" autocomplete=\"new-password\"></label> " +
                 button("Ganti")));
}

// Compares the two entries of the new password first, so a typing slip ends before the store is
// called. The store then judges the old and the new password together.
Response changePassword(const Context& c)
{
    const QString fresh = c.request.field("new");
    if (fresh != c.request.field("again"))
        return Context::done("/account", "Kata sandi baru dan ulangannya berbeda.");
    // The cookie's value goes along so the store can tell the session making the change from the
    // operator's other sessions, which the success message says have ended.
    switch (store::changeOwnPassword(c.db, c.session.op, c.request.field("old").toStdString(),
                                     fresh.toStdString(), c.settings.pwhash,
                                     c.request.cookieValue(CookieName).toStdString(), c.now)) {
    case store::PasswordChange::Changed:
        return Context::done("/account", "Kata sandi diganti; sesi lain operator ini berakhir.");
    case store::PasswordChange::WrongOld:
        return Context::done("/account", "Kata sandi sekarang salah.");
    // Leaves the switch for the common refusal message below, which also gives the function an
    // answer after the switch.
    case store::PasswordChange::Refused:
        break;
    }
    return Context::done("/account", "Kata sandi baru 10 sampai 128 karakter dan berbeda dari yang lama.");
}

} // namespace

// The four routes that manage operator accounts set the extra flag to true; the two for one's own
// password leave it out, since every operator may use them. A new route that acts on other
// operators belongs with the first group.
void addOperatorScreens(std::vector<Route>& routes)
{
    routes.push_back({"GET", "/operators", list, true});
    routes.push_back({"POST", "/operators/add", add, true});
    routes.push_back({"POST", "/operators/role", role, true});
    routes.push_back({"POST", "/operators/remove", remove, true});
    routes.push_back({"GET", "/account", account});
    routes.push_back({"POST", "/account/password", changePassword});
}

} // namespace console
