#pragma once
// The lobby's rules over the player's money and the chosen row: the status text and whether
// a table may be joined.

#include <string>

struct Globals;

namespace lobby {

inline constexpr const char* WaitingText = " Harap tunggu...";
inline constexpr const char* NoDepositText = " Tidak ada deposit!";
inline constexpr const char* CreditHangingText = "Credit masih ada, cancel credit terlebih dahulu";
inline constexpr const char* OccupiedText = "Meja sedang ditempati pemain lain, silakan pilih meja yang lain";

struct CreditStatus
{
    std::string text; // status-bar text
    bool canChoose;   // "Pilih" enabled
};
// " Credit = " + balance while the player has deposit or table credit, else " Tidak ada deposit!".
CreditStatus creditStatusOf(const Globals& g);

enum class JoinCheck
{
    NoCredit,             // no deposit and no table credit: show the status text
    CreditOnAnotherTable, // credit still hangs on the table the player sits at
    NoRow,                // no row chosen
    Occupied,             // another player sits at the chosen table
    Join,                 // send the join request
};
// What "Pilih" does for the chosen grid row (from 1; 0 when none is selected).
JoinCheck checkJoin(const Globals& g, int row);

// The join request for a row of the table list: "b:" + table number + ";" + user name.
std::string joinRequest(const Globals& g, int row);

// " Sedang proses masuk meja " + table number of the row.
std::string joiningText(const Globals& g, int row);

} // namespace lobby
