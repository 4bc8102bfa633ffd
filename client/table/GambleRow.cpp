/*
 * Draws the double-up row by moving, picturing and showing the view's card holders. layOut builds
 * the face-down row, turn reveals holder 0, and layOutAgain replays both from the kept gambleRow.
 * The guess is placed from holder 0's present rectangle, so the holders must be moved before it is
 * drawn.
 */
#include "table/GambleRow.h"

#include "model/GameState.h"
#include "proto/Cards.h"
#include "table/TableContext.h"
#include "table/TableGame.h"
#include "table/TableView.h"

#include <cmath>

namespace GambleRow {

namespace {

QPoint guessPlace(const TableView& v)
{
    const QRect r = v.cardRect(0);
    const Layout& L = v.currentLayout();
    // Measured from the card's right edge: with that edge at 500 and a CellW of 110, the text
    // starts at 500 - 110 / 1.1 = 400.
    return {static_cast<int>(std::nearbyint(r.left() + r.width() - L.CellW / 1.1)),
            static_cast<int>(std::nearbyint(r.top() + r.height() / 2.0 - L.CellH))};
}

} // namespace

int cellOf(int code)
{
    return card::isCard(code) ? card::cellOf(code) : card::BackCell;
}

void layOut(TableView& v, const GameState& s)
{
    const Layout& L = v.currentLayout();
    const int top = v.cardRect(0).top();
    // Hidden until places, pictures and brightness are set, so no holder shows an old card in a
    // new place.
    for (int i = 0; i < GameState::Positions; ++i)
        v.setCardVisible(i, false);
    for (int i = 0; i < GameState::Positions; ++i)
        v.moveCard(i, L.GambleCardLeft[static_cast<size_t>(i)], top);
    v.setCardPicture(0, card::BackCell);
    for (int i = 1; i < GameState::Positions; ++i)
        v.setCardPicture(i, cellOf(s.TableCards[static_cast<size_t>(i)]));
    for (int i = 0; i < GameState::Positions; ++i) {
        v.setCardBrightness(i, 0);
        v.setCardVisible(i, true);
    }
    // Blanks as long as the longest guess erase an earlier one where it was drawn.
    drawGuess(v, "     ");
    v.redrawBoard(false);
}

void turn(TableView& v, int cell, const std::string& guess)
{
    v.setCardPicture(0, cell);
    v.setCardBrightness(0, 0);
    drawGuess(v, guess);
}

void drawGuess(TableView& v, const std::string& guess)
{
    const QPoint at = guessPlace(v);
    v.drawBoardText(guess, at.x(), at.y(), 0);
}

void layOutAgain(TableContext& ctx)
{
    TableGame& t = ctx.table();
    TableView* v = t.view();
    const Shown& row = t.gambleRow;
    if (!v || !row.onScreen)
        return;
    // The same steps as when the row came and its guess was answered, in the new places.
    layOut(*v, ctx.game);
    // layOut has just put the back on holder 0, so an answered guess must be turned after it. Cell
    // 0 counts as turned; only a negative value means face down.
    if (row.turnedCell >= 0) {
        turn(*v, row.turnedCell, row.guess);
        v->redrawBoard(false);
        drawGuess(*v, row.guess);
    }
}

} // namespace GambleRow
