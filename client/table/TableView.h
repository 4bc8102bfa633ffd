#pragma once
// What the round flow asks of the table window. The window implements it; tests use a fake.

class TableView
{
  public:
    virtual ~TableView() = default;

    // Card holders (positions 0..6).
    virtual void SetCardPicture(int position, int cell) = 0; // from the strip of the current card style
    virtual void SetCardVisible(int position, bool visible) = 0;
    virtual void SetCardBrightness(int position, int brightness) = 0; // 0 normal, -70 dimmed
    virtual void ResetCardHolders() = 0;                              // back in place

    virtual void SetLogoVisible(bool visible) = 0;           // PicLogo
    virtual void SetJackpotPictureVisible(bool visible) = 0; // imgJP
    virtual void SetHighlightBarVisible(bool visible) = 0; // ShapeJP, put back at its rest place when hidden

    // The board from the game state (clear first when asked).
    virtual void RedrawBoard(bool clear) = 0;
    // Draws one pay-table row on or off (the blink).
    virtual void DrawPayRow(int row, bool on) = 0;

    virtual void SetGamePointer(bool custom) = 0;
    virtual void SetWindowEnabled(bool enabled) = 0;
    virtual void SetPlayMenuEnabled(bool enabled) = 0;
    virtual void SetUserLabelVisible(bool visible) = 0;
    virtual void CloseLobby() = 0;
};
