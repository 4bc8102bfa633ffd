#pragma once
// Applying a display mode to the table window and the "&View" menu items (Layar Menengah,
// Layar Besar, Layar Penuh). Works on plain data, the card holders, the persistent image and
// a small interface that the table window implements.

#include "render/Layout.h"

#include <QImage>

#include <array>
#include <string>

class CardHolder;
class GameState;
class Pictures;
class QWidget;
struct Globals;
struct TableWindowState;

// The two sets of seven card holders: Picture1 (medium) and Picture2 (large and full
// screen); CardPic is the set in use.
class CardHolderSets
{
  public:
    // Creates the fourteen holders as hidden children of parent.
    explicit CardHolderSets(QWidget* parent);

    std::array<CardHolder*, 7> Picture1{};
    std::array<CardHolder*, 7> Picture2{};
    std::array<CardHolder*, 7> CardPic{};
};

// The table window's caption and the running-text strip's look after a layout.
inline constexpr const char* TableCaption = "Kelvira";
inline constexpr unsigned StripTextRgb = 0xFFFFFF;       // white
inline constexpr unsigned StripBackgroundRgb = 0x4876A3; // R,G,B 72,118,163
// The strip's text after a layout: 37 blanks, then the greeting.
inline constexpr const char* StripGreeting =
    "                                     ~ Selamat Bermain. Good Luck ~";

// What the layout needs from the table window.
class TableWindowHost
{
  public:
    virtual ~TableWindowHost() = default;
    // Window size and state, caption (TableCaption), the strip picScroll (shown when the
    // layout's ScrollStripH is not 0; its colours, font size, and StripGreeting at its top
    // left) and the picture elements (logo box centred, star, bar, jackpot picture) from the
    // layout. The logo and star pictures are img60 / imgStar in medium, img50 / imgStarLarge
    // otherwise; the jackpot picture imgJPMedium / imgJPLarge.
    virtual void applyWindowLayout(const Layout& layout) = 0;
    virtual void setWindowNormal() = 0;
    // Marks the "&View" item of the mode and takes the mark off the other two.
    virtual void setViewMark(int mode) = 0;
    virtual ScreenInfo screen() const = 0;
    virtual int showBox(const std::string& text, int style, const std::string& title) = 0;
    virtual bool attractRunning() const = 0;
    virtual void restartAttract() = 0;
    // Whether a double-up row is on the window; laying it out again (its cards, the turned
    // card and the guess beside it) in the places of the layout just applied.
    virtual bool gambleShown() const = 0;
    virtual void redrawGamble() = 0;
    // Redraws the whole board into the persistent image (Draw::DrawBoard) and repaints.
    virtual void redrawBoard() = 0;
};

class DisplayModes
{
  public:
    DisplayModes(Layout& layout, Globals& globals, TableWindowState& window, Pictures& pictures,
                 CardHolderSets& holders, QImage& board, TableWindowHost& host);

    // Constants.ApplyDisplayMode: sets DisplayMode and lays the window out.
    void ApplyDisplayMode(int mode, bool showScrollStrip);

    // Constants.ResetCardHolders: hides the seven holders and puts them back in place.
    void ResetCardHolders();

    enum class Choice
    {
        Refused, // the screen is too small; the player was told
        Ignored, // a round or jackpot is running, or the item is already marked
        Applied
    };
    // A "&View" item: 2 "Layar Menengah", 3 "Layar Besar", 4 "Layar Penuh".
    Choice chooseViewItem(int mode, const GameState& state, bool showScrollStrip);

    // The mode whose item carries the mark (2 at start).
    int markedMode() const { return marked_; }

  private:
    Layout& layout_;
    Globals& g_;
    TableWindowState& window_;
    Pictures& pictures_;
    CardHolderSets& holders_;
    QImage& board_;
    TableWindowHost& host_;
    int marked_ = 2;
};
