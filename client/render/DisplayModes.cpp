/*
 * Switches the table window between its display modes and keeps layout, board image and card
 * holders in step. chooseViewItem checks whether a change is allowed, hides the holder set the new
 * mode does not use, moves the mark and hands over to ApplyDisplayMode, which computes the layout
 * and sizes everything else from it. The board comes out of that step black, so the caller has to
 * have it redrawn, as chooseViewItem does through the host.
 */
#include "render/DisplayModes.h"

#include "model/GameState.h"
#include "model/Globals.h"
#include "render/CardHolder.h"
#include "render/Draw.h"
#include "render/Pictures.h"

CardHolderSets::CardHolderSets(QWidget* parent)
{
    for (int i = 0; i < 7; ++i) {
        Picture1[static_cast<size_t>(i)] = new CardHolder(i, parent);
        Picture2[static_cast<size_t>(i)] = new CardHolder(i, parent);
    }
    // This copies pointers, so CardPic names the same widgets as Picture1 and owns nothing itself.
    CardPic = Picture1;
}

DisplayModes::DisplayModes(Layout& layout, Globals& globals, TableWindowState& window, Pictures& pictures,
                           CardHolderSets& holders, QImage& board, TableWindowHost& host)
    : layout_(layout), g_(globals), window_(window), pictures_(pictures), holders_(holders), board_(board),
      host_(host)
{}

void DisplayModes::ApplyDisplayMode(int mode, bool showScrollStrip)
{
    layout_ = Constants::computeLayout(mode, showScrollStrip, host_.screen());
    g_.DisplayMode = layout_.DisplayMode;
    pictures_.setStandardStripForMode(layout_.DisplayMode);

    window_.ShapeJP = layout_.ShapeJP; // at rest on row 9
    window_.CardPic0 = layout_.CardPlace[0];

    // With the twice-size pictures loaded the board has twice the pixels, in logical units.
    const int scale = pictures_.Sharp ? 2 : 1;
    board_ = QImage(layout_.Board * scale, QImage::Format_RGB32);
    board_.setDevicePixelRatio(scale);
    board_.fill(Qt::black);

    holders_.CardPic = layout_.DisplayMode == 2 ? holders_.Picture1 : holders_.Picture2;
    for (size_t i = 0; i < 7; ++i) {
        CardHolder* h = holders_.CardPic[i];
        if (!h)
            continue;
        h->setGeometry(layout_.CardPlace[i]);
        h->raise(); // a later card lies over the one before
    }
    host_.applyWindowLayout(layout_);
    if (host_.gambleShown())
        host_.redrawGamble();
}

void DisplayModes::ResetCardHolders()
{
    for (size_t i = 0; i < 7; ++i) {
        CardHolder* h = holders_.CardPic[i];
        if (!h)
            continue;
        h->hide();
        // move changes the position alone; the size stays as ApplyDisplayMode set it.
        h->move(layout_.CardPlace[i].topLeft());
    }
    window_.CardPic0 = layout_.CardPlace[0];
}

DisplayModes::Choice DisplayModes::chooseViewItem(int mode, const GameState& state, bool showScrollStrip)
{
    if (mode != 3 && mode != 4)
        mode = 2;
    // The screen check comes before the round check, so a mode too large for the screen brings the
    // message even while a round is running.
    if (mode != 2 && !Constants::screenFitsLargeModes(host_.screen())) {
        host_.showBox("Tidak bisa mengubah mode layar", 16, "");
        return Choice::Refused;
    }
    if (state.RoundActive || state.JackpotHit || state.JackpotPayMode || mode == marked_)
        return Choice::Ignored;

    // Between modes 3 and 4 the set in use stays Picture2, and this only hides Picture1 once more.
    for (CardHolder* h : mode == 2 ? holders_.Picture2 : holders_.Picture1)
        if (h)
            h->hide();
    marked_ = mode;
    host_.setViewMark(mode);

    host_.setWindowNormal();
    ApplyDisplayMode(mode, showScrollStrip);
    if (host_.attractRunning())
        host_.restartAttract();
    board_.fill(Qt::black);
    host_.redrawBoard();
    return Choice::Applied;
}
