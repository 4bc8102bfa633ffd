// The operator accounts, for an admin: the list and a new account.
#include "console/Console.h"
#include "console/Html.h"

namespace console {

namespace {

Response list(const Context& c)
{
    QString rows;
    for (const OperatorRow& o : operators(c.db))
        rows += row({esc(o.name), esc(o.role), when(o.createdAt)});
    return c.page(
        "Operator",
        table({"Nama", "Peran", "Dibuat"}, rows, "Belum ada operator.") + "<h2>Operator baru</h2>" +
            form("/operators/add", QString::fromStdString(c.session.csrf), {},
                 "<label>Nama <input name=\"name\" required maxlength=\"20\"></label> "
                 "<label>Kata sandi <input name=\"password\" type=\"password\" required minlength=\"10\" "
                 "maxlength=\"128\" autocomplete=\"new-password\"></label> "
                 "<label>Peran <select name=\"role\"><option value=\"operator\">operator</option>"
                 "<option value=\"admin\">admin</option></select></label> " +
                     button("Tambah")));
}

Response add(const Context& c)
{
    try {
        const Operator op = insertOperator(
            c.db, c.request.field("name").toStdString(), c.request.field("password").toStdString(),
            c.request.field("role").toStdString(), c.settings.pwhash, c.session.op.name, c.now);
        return Context::done("/operators", "Operator " + QString::fromStdString(op.name) + " ditambahkan.");
    } catch (const store::AccountError&) {
        return Context::done("/operators",
                             "Tidak ditambahkan: nama 3 sampai 20 huruf atau angka yang belum dipakai, "
                             "kata sandi 10 sampai 128 karakter, peran operator atau admin.");
    }
}

} // namespace

void addOperatorScreens(std::vector<Route>& routes)
{
    routes.push_back({"GET", "/operators", list, true});
    routes.push_back({"POST", "/operators/add", add, true});
}

} // namespace console
