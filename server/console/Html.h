#pragma once
// Building the console's pages: every text from an operator or a player goes through esc().

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

QString esc(const QString& text);
QString esc(std::string_view text);
QString when(int64_t at); // a date and time as the pages show it (UTC)

// The frame of a page: head, the menu, a notice when there is one, the content. The menu
// names the admins' pages only to an admin.
QString page(const QString& title, const QString& content, const QString& notice = {},
             const QString& who = {}, const QString& csrf = {}, bool admin = false);

// A form posting to action with the CSRF token and hidden fields; the content is markup
// (inputs and the button) the caller has escaped.
QString form(const QString& action, const QString& csrf, const QString& hidden, const QString& content);
QString hidden(const QString& name, const QString& value);
// A table row of cells already escaped; a table with escaped heads, or the empty text.
QString row(const QStringList& cells);
QString table(const QStringList& heads, const QString& rows, const QString& empty);
QString button(const QString& label, const QString& cssClass = {});

} // namespace console
