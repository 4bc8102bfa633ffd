#pragma once
// Server messages of the double-up: "f" (the row of cards) and "g" (the outcome of a guess).

#include "proto/Messages.h"

class TableContext;

namespace MessageHandler {

// "f": the card codes of the row, "|"-separated, into TableCards(1), (2), ...; then the row.
void OnGambleCards(TableContext& ctx, const msg::GambleCards& m);
// Lays out the double-up row: a face-down card at the left and TableCards(1..6) beside it.
void ShowGambleRow(TableContext& ctx);
// "g": field 1 "l" lost, anything else won; field 2 the turned card; field 3 the table credit
// after the guess (server amount).
void OnGambleResult(TableContext& ctx, const msg::GambleResult& m);

} // namespace MessageHandler
