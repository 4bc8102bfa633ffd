#pragma once
// What the round flow asks of the table window. The window implements it; tests use a fake.

#include "render/Layout.h"

#include <QRect>

#include <cstdint>
#include <string>

class TableView
{
  public:
    virtual ~TableView() = default;

    // Card holders (positions 0..6).
    virtual void setCardPicture(int position, int cell) = 0; // from the strip of the current card style
    virtual void setCardVisible(int position, bool visible) = 0;
    virtual void setCardBrightness(int position, int brightness) = 0; // 0 normal, -70 dimmed
    virtual void ResetCardHolders() = 0;                              // back in place

    virtual void setLogoVisible(bool visible) = 0;           // PicLogo
    virtual void setJackpotPictureVisible(bool visible) = 0; // imgJP
    virtual void setHighlightBarVisible(bool visible) = 0; // ShapeJP, put back at its rest place when hidden

    // The board from the game state (clear first when asked).
    virtual void redrawBoard(bool clear) = 0;
    // Draws one pay-table row on or off (the blink).
    virtual void DrawPayRow(int row, bool on) = 0;
    // Draws the jackpot figure of pay row 1..4 in the left panel.
    virtual void DrawJackpotFigure(int row, int32_t value) = 0;

    // The layout of the current display mode (cell sizes, origin, board size).
    virtual const Layout& currentLayout() const = 0;
    // Where a card holder is now, and moving it (top left, board units). Moving holder 0
    // also moves the place beside it where the board draws the double-up guess.
    virtual QRect cardRect(int position) const = 0;
    virtual void moveCard(int position, int left, int top) = 0;
    // Text on the board from the glyph strips (as Draw::DrawText, neither tight nor wide);
    // colour is a glyph colour (0 green, 1 red, 2 yellow, 3 white).
    virtual void drawBoardText(const std::string& text, int x, int y, int colour) = 0;
    // The stop of the jackpot highlight: pay-table row `row` shows name and amount, each in its
    // glyph colour, in the cells of the pay table's own rows; then the highlight bar is refreshed.
    virtual void drawHighlightRow(int row, const std::string& name, int nameColour, int32_t amount,
                                  int amountColour) = 0;

    // The running text (Windows-1252 bytes): the strip picScroll cleared and the text printed
    // at its start; or the window caption.
    virtual void showScrollText(const std::string& text) = 0;
    virtual void setCaption(const std::string& text) = 0;

    virtual void setGamePointer(bool custom) = 0;
    virtual void setWindowEnabled(bool enabled) = 0;
    virtual void setUserLabelVisible(bool visible) = 0;
};
