#pragma once
// The double-up row on the table window: a face-down card at the left and the six cards of
// the row beside it, fanned out; after an answered guess the turned card with the guess
// beside it. What the row shows is kept, so that a new layout of the window (F7) can lay the
// same row out again in its own places while it is on the window: from the server's row until
// the card holders go back to their places for the next round.

#include <string>

class GameState;
class TableContext;
class TableView;

namespace GambleRow {

// What the row shows.
struct Shown
{
    bool onScreen = false;
    int turnedCell = -1; // card holder 0's picture after an answered guess; -1 while face down
    std::string guess;   // the guess drawn beside the turned card ("" when the stake was taken)
};

// The picture cell of a card code; the card back for anything that is not a card.
int cellOf(int code);

// The row of TableCards(1..6) in the view's layout, on the top where card holder 0 is: the
// holders moved into the row, a face-down card and the six cards at normal brightness,
// blanks over an earlier guess, and the board redrawn.
void layOut(TableView& view, const GameState& s);

// Card holder 0 turned to the picture cell, at normal brightness, the guess drawn beside it.
void turn(TableView& view, int cell, const std::string& guess);

// The guess in green beside card holder 0: at its right edge less CellW / 1.1, its vertical
// middle less CellH (where the board redraw draws a won guess too).
void drawGuess(TableView& view, const std::string& guess);

// Lays out again what the row shows, in the view's layout now; nothing when no row is on the
// window.
void layOutAgain(TableContext& ctx);

} // namespace GambleRow
