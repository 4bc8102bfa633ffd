/*
 * Converts the server's table list into rows, and each row into the name colour and cell texts of
 * the grid. parseTableList fills a TableEntry plus a status per line; frmTables::showList then
 * passes these to nameColourOf and cellTexts.
 */
#include "lobby/TableList.h"

#include "proto/JackpotDigits.h"
#include "proto/MessageText.h"

namespace lobby {

std::vector<ListedTable> parseTableList(std::string_view list, const MarkWordTable& words)
{
    std::vector<ListedTable> rows;
    size_t start = 0;
    // start has to move past the carriage return before the next find, or the same one would be
    // found for ever. A skipped short line still goes through this step.
    for (size_t end = list.find('\r'); end != std::string_view::npos;
         start = end + 1, end = list.find('\r', start)) {
        const std::vector<std::string_view> f = msg::SplitAt(list.substr(start, end - start), '.');
        if (f.size() < 5)
            continue;
        ListedTable row;
        TableEntry& e = row.entry;
        e.TableNo = std::to_string(msg::ValInt(f[0]));
        row.status = msg::ValInt(f[1]);
        e.Occupant = std::string(f[2]);
        const std::array<int16_t, 4> figures = jackpot::decode(f[3]);
        e.Royal = figures[0];
        e.FiveKind = figures[1];
        e.StrFlush = figures[2];
        e.FourKind = figures[3];
        e.Marks = MessageHandler::FormatMarks(words, f[4]);
        rows.push_back(std::move(row));
    }
    return rows;
}

NameColour nameColourOf(int status, const std::string& occupant, const std::string& userName)
{
    switch (status) {
    case 0:
        // The comparison is case-sensitive and uses the name as sent, not the lower-case form
        // shown in the grid.
        return occupant == userName ? NameColour::Red : NameColour::Blue;
    case 1:
        return NameColour::Grey;
    default:
        return NameColour::Black;
    }
}

std::vector<std::string> cellTexts(const TableEntry& e)
{
    auto join = [](std::string_view a, std::string_view b) {
        std::string s;
        s.reserve(a.size() + b.size());
        s.append(a);
        s.append(b);
        return s;
    };
    // The order must match the seven columns of frmTables, which reads indexes 0 to 6.
    // selectedTableNo trims the blank in front of the table number again.
    return {join(" ", e.TableNo),
            join(" ", msg::ToLower(e.Occupant)),
            join(std::to_string(e.Royal), " "),
            join(std::to_string(e.FiveKind), " "),
            join(std::to_string(e.StrFlush), " "),
            join(std::to_string(e.FourKind), " "),
            join(" ", e.Marks)};
}

} // namespace lobby
