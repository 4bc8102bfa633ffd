/*
 * Judges the player's money and the chosen row against the shared globals, for the lobby's status
 * text, its join check and its join request.
 */
#include "lobby/JoinRules.h"

#include "model/Globals.h"
#include "proto/Messages.h"

#include <cstdint>

namespace lobby {

namespace {

bool hasMoney(const Globals& g)
{
    // Widened before adding, so two large 32-bit amounts cannot overflow. Balance 0 with table
    // credit 50 still counts as money.
    return static_cast<int64_t>(g.Balance) + g.TableCredit > 0;
}

const TableEntry* entryAt(const Globals& g, int row)
{
    // Entry 0 is a placeholder, so a list of size 1 has no valid row.
    if (row < 1 || static_cast<size_t>(row) >= g.TableList.size())
        return nullptr;
    return &g.TableList[static_cast<size_t>(row)];
}

} // namespace

CreditStatus creditStatusOf(const Globals& g)
{
    if (hasMoney(g))
        return {" Credit = " + std::to_string(g.Balance), true};
    return {NoDepositText, false};
}

JoinCheck checkJoin(const Globals& g, int row)
{
    if (!hasMoney(g))
        return JoinCheck::NoCredit;
    // Comes before the row test, so hanging credit is reported even with no row chosen.
    if (g.TableCredit > 0 && g.CurrentTableNo != 0)
        return JoinCheck::CreditOnAnotherTable;
    const TableEntry* entry = entryAt(g, row);
    if (!entry)
        return JoinCheck::NoRow;
    if (!entry->Occupant.empty())
        return JoinCheck::Occupied;
    return JoinCheck::Join;
}

std::string joinRequest(const Globals& g, int row)
{
    const TableEntry* entry = entryAt(g, row);
    return msg::compose(
        msg::JoinTable{.tableNo = entry ? entry->TableNo : std::string(), .user = g.UserName});
}

std::string joiningText(const Globals& g, int row)
{
    const TableEntry* entry = entryAt(g, row);
    return " Sedang proses masuk meja " + (entry ? entry->TableNo : std::string());
}

} // namespace lobby
