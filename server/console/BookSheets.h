#pragma once
// The books as sheets: what the console's pages, its CSV files and the report command show.

#include "console/Sheet.h"
#include "store/BookReports.h"

namespace console {

// A day as the sheets, files and addresses write it: 2024-05-31.
QString dayText(const QDate& day);

// The games per day, room and table.
Sheet takingsSheet(const store::Takings& takings);
// Each day's whole (the bank's moves too), then a "total" row.
Sheet daysSheet(const store::Takings& takings);
// Each player's figures; a player's result is what they won less what they wagered.
// playerHref gives the address of a player's page (none without it).
Sheet playersSheet(const std::vector<store::PlayerRow>& players, const store::DayRange& range,
                   const std::function<QString(const store::PlayerRow&)>& playerHref = {});
Sheet playerDaysSheet(const std::map<QDate, store::BookFigures>& days);
// The ledger's columns, and a row's cells (times in the zone), for writing rows as they are read.
std::vector<Column> ledgerColumns();
std::vector<Cell> ledgerCells(const store::LedgerRow& row, const QTimeZone& zone);

} // namespace console
