#pragma once
// The double-up row, which the answers "f" and "g" (GambleMessages.cpp) and the resume of a
// double-up show.

class TableContext;

namespace MessageHandler {

// Lays out the double-up row: a face-down card at the left and TableCards(1..6) beside it.
void ShowGambleRow(TableContext& ctx);

} // namespace MessageHandler
