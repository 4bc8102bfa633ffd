/*
 * Joins a frmPlay's board widget, card holders and menus to the game. Drawing calls go through
 * Draw into the image board_ and then ask the board widget to update; the paint event, caught in
 * eventFilter, puts that image on the screen. layout_, state_ and board_ are handed to both Draw
 * and DisplayModes, so a change made here reaches them without further calls, and DisplayModes
 * talks back through the host methods. Input goes the other way: keys and clicks caught in
 * eventFilter are turned into places and buttons for Controls. A layout has to be applied before
 * the first redraw, because board_ is empty until then.
 */
#include "table/TableWindow.h"

#include "account/frmDaftar.h"
#include "account/frmPassword.h"
#include "lobby/ShowTableList.h"
#include "platform/VirtualKeys.h"
#include "proto/Text1252.h"
#include "render/Brightness.h"
#include "render/CardHolder.h"
#include "render/HighlightBar.h"
#include "startup/MsgBoxKu.h"
#include "table/Controls.h"
#include "table/GambleRow.h"
#include "table/TableContext.h"
#include "table/TableGame.h"
#include "table/frmPlay.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

// The order matters: applyWindowLayout writes to the labels and pictures, so both are ready before
// DisplayModes gets this object as its host. The window is the QObject parent and therefore owns
// the new object.
TableWindow::TableWindow(TableContext& ctx, frmPlay& window)
    : QObject(&window), ctx_(ctx), window_(window), holders_(window.board)
{
    pictures_.load();
    // A high-density screen gets the twice-size pictures (when their file is there).
    if (window.devicePixelRatio() > 1.0)
        pictures_.loadSharp();
    // A function, not a copied flag: the round is asked at each call, so the answer is current
    // whenever state_ is read.
    state_.TimerTempRunning = [this] { return ctx_.table().round.afterRound(); };

    QWidget* board = window_.board;
    PicLogo = new QLabel(board);
    PicLogo->setObjectName(QStringLiteral("PicLogo"));
    PicLogo->setStyleSheet(QStringLiteral("background: black;"));
    PicLogo->setAlignment(Qt::AlignCenter);
    PicLogo->hide();
    imgJP = new QLabel(board);
    imgJP->setObjectName(QStringLiteral("imgJP"));
    imgJP->hide();
    imgStar = new QLabel(board);
    imgStar->setObjectName(QStringLiteral("imgStar"));
    imgStar->hide();
    imgStar->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the star's clicks are picked up in eventFilter.
    imgStar->installEventFilter(this);
    picScroll_ = new QLabel(board);
    picScroll_->setObjectName(QStringLiteral("picScroll"));
    picScroll_->setTextFormat(Qt::PlainText); // announcements come from the server
    picScroll_->hide();
    // A widget over the board, not a text in it: the board stays as the renderer draws it.
    lblPetunjuk_ = new QLabel(board);
    lblPetunjuk_->setObjectName(QStringLiteral("lblPetunjuk"));
    lblPetunjuk_->setTextFormat(Qt::PlainText);
    lblPetunjuk_->setAlignment(Qt::AlignCenter);
    lblPetunjuk_->setStyleSheet(QStringLiteral("background: black; color: rgb(255, 255, 0);"));
    lblPetunjuk_->setText(QString::fromLatin1(IdleHint));
    lblPetunjuk_->hide();

    // Draw and DisplayModes work on the members passed here, which are declared before them in the
    // class and so outlive them on destruction.
    draw_ = std::make_unique<Draw>(board_, pictures_, layout_, ctx_.g, ctx_.game, state_);
    modes_ = std::make_unique<DisplayModes>(layout_, ctx_.g, state_, pictures_, holders_, board_, *this);

    for (auto* set : {&holders_.Picture1, &holders_.Picture2}) {
        for (CardHolder* h : *set) {
            // Keyboard focus has to stay on the board, whose key presses drive the game.
            h->setFocusPolicy(Qt::NoFocus);
            // A holder covers part of the board and gets the mouse there itself. Its position is
            // mapped to board coordinates, so a click on a card passes the same area tests as a
            // click beside it.
            connect(h, &CardHolder::mouseReleased, this, [this, h](int, Qt::MouseButton button, QPoint pos) {
                boardMouseUp(h->mapTo(window_.board, pos), button);
            });
        }
    }
    // Without tracking, Qt reports moves only while a button is held, and the pointer shape would
    // not follow the mouse.
    board->setMouseTracking(true);
    board->setFocusPolicy(Qt::StrongFocus);
    board->installEventFilter(this);
    PicLogo->installEventFilter(this);
    // The window is filtered as well, so that a key press delivered to it instead of the board
    // still reaches the game.
    window_.installEventFilter(this);
    connectMenus();

    modes_->ApplyDisplayMode(2, ctx_.ShowScrollStrip);
    redrawBoard(true);
}

// The game may already be gone, or may have been given another view; the pointer is cleared only
// when it still points here, so a newer view is not cut off.
TableWindow::~TableWindow()
{
    if (ctx_.hasTable() && ctx_.table().view() == this)
        ctx_.table().setView(nullptr);
}

// A second call finds the existing child and returns it without touching the game's view or hooks.
// The view is registered after the constructor has finished, so the game cannot call into a
// half-built board.
TableWindow& TableWindow::attach(TableContext& ctx, frmPlay& window)
{
    if (auto* existing = window.findChild<TableWindow*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    auto* view = new TableWindow(ctx, window);
    ctx.table().setView(view);
    ctx.table().KeyHooks.relayout = &TableWindow::relayout;
    return *view;
}

// The result is null both when no table window is loaded and when the window has no board attached
// yet.
TableWindow* TableWindow::of(TableContext& ctx)
{
    frmPlay* window = frmPlay::of(ctx);
    return window ? window->findChild<TableWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TableWindow::relayout(TableContext& ctx)
{
    if (TableWindow* view = of(ctx)) {
        // A maximised or minimised state is taken off first, because the layout gives the window a
        // fixed size.
        view->setWindowNormal();
        // The layout starts a cleared board and lays out a double-up row that is on the
        // window, with its guess: the redraw keeps that.
        view->modes_->ApplyDisplayMode(ctx.g.DisplayMode, ctx.ShowScrollStrip);
        view->redrawBoard(false);
    }
}

// Qt flips a checkable item's mark before it sends triggered. Each view handler therefore first
// sets the mark back to what markedMode() says, and then asks for the mode. With mode 2 marked, a
// click on mnuz1x checks it, the handler unchecks it since 2 is not 3, and chooseViewItem(3)
// follows; the marks move when setViewMark is called.
void TableWindow::connectMenus()
{
    window_.mnuz2x->setCheckable(true);
    window_.mnuz1x->setCheckable(true);
    window_.mnuz3x->setCheckable(true);
    window_.mnuz2x->setChecked(true);
    auto choose = [this](int mode) { modes_->chooseViewItem(mode, ctx_.game, ctx_.ShowScrollStrip); };
    connect(window_.mnuz2x, &QAction::triggered, this, [this, choose] {
        window_.mnuz2x->setChecked(modes_->markedMode() == 2);
        choose(2);
    });
    connect(window_.mnuz1x, &QAction::triggered, this, [this, choose] {
        window_.mnuz1x->setChecked(modes_->markedMode() == 3);
        choose(3);
    });
    connect(window_.mnuz3x, &QAction::triggered, this, [this, choose] {
        window_.mnuz3x->setChecked(modes_->markedMode() == 4);
        choose(4);
    });
    connect(window_.mnPilihMeja, &QAction::triggered, this, [this] { Global::ShowTableList(ctx_); });
    connect(window_.mnGantiPass, &QAction::triggered, this,
            [this] { frmPassword::openWindow(ctx_, ctx_, &window_); });
    connect(window_.mnRegisTeman, &QAction::triggered, this,
            [this] { frmDaftar::openForFriend(ctx_, ctx_, &window_); });
    connect(window_.mnGantung, &QAction::triggered, this, [this] { ctx_.table().leaveAndHang(); });
    // This item starts out hidden; frmPlay::closeEvent triggers it, so the window's close box ends
    // up here.
    connect(window_.mnTinggalMeja, &QAction::triggered, this, [this] { ctx_.table().leaveTable(); });
}

// The pictures for the board's pixel ratio: the twice-size set on a high-density screen.
const Pictures& TableWindow::sharpPictures() const
{
    // The ratio is read from the board image, so card pictures match the image they lie on. A
    // ratio of 1.25 asks for the normal set, 1.5 or 2 for the twice-size one.
    return pictures_.forScale(board_.devicePixelRatio() >= 1.5 ? 2 : 1);
}

// --- TableView

void TableWindow::setCardPicture(int position, int cell)
{
    // Positions outside 0..6 are ignored; without the test, -1 would become a huge index in the
    // cast below.
    if (position < 0 || position > 6)
        return;
    // The strip is looked up by the card style at the time of the call, so the same cell number
    // gives another picture after a change of style.
    holders_.CardPic[static_cast<size_t>(position)]->setPicture(
        sharpPictures().cardStrip(ctx_.game.CardStyle).cell(cell));
}

void TableWindow::setCardVisible(int position, bool visible)
{
    if (position >= 0 && position <= 6)
        holders_.CardPic[static_cast<size_t>(position)]->setVisible(visible);
}

void TableWindow::setCardBrightness(int position, int brightness)
{
    if (position >= 0 && position <= 6)
        brightness::SetBrightness(*holders_.CardPic[static_cast<size_t>(position)], brightness);
}

void TableWindow::ResetCardHolders()
{
    modes_->ResetCardHolders();
}

void TableWindow::setLogoVisible(bool visible)
{
    // The flag in state_ and the label must change together: Draw and DisplayModes are given the
    // state, not the label.
    state_.PicLogoVisible = visible;
    PicLogo->setVisible(visible);
    // Raised above the board's other child widgets, which would otherwise cover it when they were
    // made later.
    if (visible)
        PicLogo->raise();
}

void TableWindow::setJackpotPictureVisible(bool visible)
{
    imgJP->setVisible(visible);
}

void TableWindow::setHighlightBarVisible(bool visible)
{
    state_.ShapeJPVisible = visible;
    // Only the top is put back, so the next showing starts from the rest place with the same width
    // and height.
    if (!visible)
        state_.ShapeJP.moveTop(Constants::HighlightRestTop(layout_));
    // The bar is not part of board_; paintBoard adds it, so a repaint is enough to show or remove
    // it.
    window_.board->update();
}

void TableWindow::redrawBoard(bool clear)
{
    // Before the first layout the image has no pixels to draw on, so the request is dropped.
    if (board_.isNull())
        return;
    if (clear)
        board_.fill(Qt::black);
    draw_->DrawBoard();
    // The hint belongs to a player without a table, so each redraw brings it in line with AtTable.
    lblPetunjuk_->setVisible(!ctx_.game.AtTable);
    window_.board->update();
}

void TableWindow::DrawPayRow(int row, bool on)
{
    // Draw's flag has the opposite sense: on = true is passed as false.
    draw_->DrawPayRow(row, !on);
    window_.board->update();
}

void TableWindow::DrawJackpotFigure(int row, int32_t value)
{
    if (row < 1 || row > 4)
        return;
    // Draw takes the value first and the row second, the reverse of this method's order.
    draw_->DrawJackpotFigure(value, row);
    window_.board->update();
}

QRect TableWindow::cardRect(int position) const
{
    // An unknown position gives an empty rectangle, so a caller that uses the result has to expect
    // a width of 0.
    if (position < 0 || position > 6)
        return {};
    return holders_.CardPic[static_cast<size_t>(position)]->geometry();
}

void TableWindow::moveCard(int position, int left, int top)
{
    if (position < 0 || position > 6)
        return;
    holders_.CardPic[static_cast<size_t>(position)]->move(left, top);
    // Draw has no access to the holders, so state_ keeps its own copy of holder 0's place. If the
    // two drift apart, the double-up guess is drawn away from its card.
    if (position == 0)
        state_.CardPic0.moveTo(left, top);
}

void TableWindow::drawBoardText(const std::string& text, int x, int y, int colour)
{
    draw_->DrawText(text, x, y, colour, false, false);
    window_.board->update();
}

void TableWindow::drawHighlightRow(int row, const std::string& name, int nameColour, int32_t amount,
                                   int amountColour)
{
    draw_->drawHighlightRow(row, name, nameColour, amount, amountColour);
    window_.board->update();
}

void TableWindow::showScrollText(const std::string& text)
{
    // Replaces the text but does not show the strip; applyWindowLayout decides that from
    // ScrollStripH.
    picScroll_->setText(fromWire(text));
}

void TableWindow::setCaption(const std::string& text)
{
    window_.setWindowTitle(fromWire(text));
}

// The argument is not used: the shape follows from where the mouse is now and whether the player
// is at a table. Calling this refreshes the pointer without waiting for a mouse move.
void TableWindow::setGamePointer(bool)
{
    updatePointer(window_.board->mapFromGlobal(QCursor::pos()));
}

void TableWindow::setWindowEnabled(bool enabled)
{
    window_.setEnabled(enabled);
}

void TableWindow::setUserLabelVisible(bool visible)
{
    window_.lbluser->setVisible(visible);
}

void TableWindow::showBonusWays(bool shown)
{
    imgStar->setVisible(shown);
    if (shown)
        imgStar->raise();
    // mnbplay is the separator above the menu item; it goes with the item so that no loose line is
    // left at the end of the menu.
    window_.mnbplay->setVisible(shown);
    window_.mnCreditPoin->setVisible(shown);
    // A click on the star runs this item through trigger(), which does nothing on a disabled item.
    window_.mnCreditPoin->setEnabled(shown);
}

bool TableWindow::bonusWaysShown() const
{
    // The menu item is asked, not the star: a widget's isVisible() is also false while its window
    // is hidden, an action's is not.
    return window_.mnCreditPoin->isVisible();
}

// --- TableWindowHost

void TableWindow::applyWindowLayout(const Layout& layout)
{
    // Each layout sets the standard caption again, so a text from setCaption lasts until the next
    // layout.
    window_.setWindowTitle(QString::fromLatin1(TableCaption));
    window_.board->setFixedSize(layout.Board);
    // The board is the central widget below the menu bar, so the bar's height is added to keep the
    // whole board in view.
    window_.setFixedSize(layout.Board.width(),
                         layout.Board.height() + window_.menuBar()->sizeHint().height());
    if (layout.FullScreen)
        window_.move(0, 0);

    picScroll_->setGeometry(layout.picScroll);
    picScroll_->setVisible(layout.ScrollStripH > 0);
    picScroll_->setStyleSheet(QStringLiteral("background: rgb(72, 118, 163); color: white;"));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPointSize(layout.ScrollFontSize);
    picScroll_->setFont(f);
    // The strip also starts over with the greeting, replacing any running text shown before.
    picScroll_->setText(QString::fromLatin1(StripGreeting));
    QFont hint(QStringLiteral("DejaVu Sans"));
    hint.setPointSize(layout.ScrollFontSize);
    lblPetunjuk_->setFont(hint);
    // The hint is one and a half cells high: with CellH 20 it gets 20 + 10 = 30, counted from the
    // status row.
    lblPetunjuk_->setGeometry(0, layout.StatusRowY, layout.Board.width(), layout.CellH + layout.CellH / 2);

    // Mode 2 has its own pictures; the other modes share the large ones.
    const bool medium = layout.DisplayMode == 2;
    PicLogo->setGeometry(layout.PicLogo);
    const Pictures& pictures = sharpPictures();
    const QImage& logo = medium ? pictures.img60 : pictures.img50;
    // The logo is scaled to real pixels and then marked with the ratio, so it keeps its size on
    // the board but gains detail. A 300 x 100 place at scale 2 gives an image of at most 600 x 200
    // pixels, shown as 300 x 100. The aspect ratio is kept, and the label's black background fills
    // what remains.
    QImage shownLogo =
        logo.scaled(layout.PicLogo.size() * pictures.scale(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    shownLogo.setDevicePixelRatio(pictures.scale());
    PicLogo->setPixmap(QPixmap::fromImage(shownLogo));
    imgJP->setGeometry(layout.imgJP);
    imgJP->setPixmap(QPixmap::fromImage(medium ? pictures.imgJPMedium : pictures.imgJPLarge));
    imgStar->setGeometry(layout.imgStar);
    imgStar->setPixmap(QPixmap::fromImage(medium ? pictures.imgStar : pictures.imgStarLarge));
}

void TableWindow::setWindowNormal()
{
    window_.setWindowState(Qt::WindowNoState);
}

// The mode numbers do not follow the item names: 2 is mnuz2x, 3 is mnuz1x and 4 is mnuz3x. Any
// other number leaves all three unmarked.
void TableWindow::setViewMark(int mode)
{
    window_.mnuz2x->setChecked(mode == 2);
    window_.mnuz1x->setChecked(mode == 3);
    window_.mnuz3x->setChecked(mode == 4);
}

ScreenInfo TableWindow::screen() const
{
    ScreenInfo info;
    // The primary screen is measured, whichever screen the window is on. Without one, the defaults
    // of ScreenInfo are returned.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        info.WidthPx = s->geometry().width();
        info.HeightPx = s->geometry().height();
    }
    return info;
}

int TableWindow::showBox(const std::string& text, int style, const std::string& title)
{
    return MsgBoxKu::ShowBox(ctx_, text, style, title);
}

bool TableWindow::attractRunning() const
{
    return ctx_.table().attract.demoRunning();
}

void TableWindow::restartAttract()
{
    ctx_.table().attract.enableDemo();
}

bool TableWindow::gambleShown() const
{
    // Without a table the answer is false and the gamble row is not asked.
    return ctx_.hasTable() && ctx_.table().gambleRow.onScreen;
}

void TableWindow::redrawGamble()
{
    GambleRow::layOutAgain(ctx_);
}

void TableWindow::redrawBoard()
{
    // The host's redraw draws over the present image and does not clear it.
    redrawBoard(false);
}

// --- Events

void TableWindow::paintBoard()
{
    QPainter p(window_.board);
    if (state_.ShapeJPVisible) {
        // The highlight bar is applied to a copy, so board_ stays as drawn and the bar can move
        // without the rows under it being redrawn.
        QImage shown = board_.copy();
        effects::applyHighlightBar(shown, state_.ShapeJP);
        p.drawImage(0, 0, shown);
    } else {
        p.drawImage(0, 0, board_);
    }
}

void TableWindow::updatePointer(QPoint pos)
{
    const Layout& L = layout_;
    bool custom = false;
    if (ctx_.game.AtTable) {
        const int bandTop = L.CardPlace[0].top();
        // The stagger is added because cards may sit lower than the first one. With top 300,
        // bottom 420 and stagger 10, the band runs from y 300 to 430.
        const int bandBottom = L.CardPlace[0].bottom() + L.CardStaggerY;
        custom = L.CreditAreas[1].contains(pos.x(), pos.y()) || L.CreditAreas[2].contains(pos.x(), pos.y()) ||
                 L.RankArea.contains(pos.x(), pos.y()) ||
                 (pos.y() >= bandTop && pos.y() <= bandBottom && pos.x() >= L.OriginX);
    }
    window_.board->setCursor(custom ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TableWindow::boardMouseUp(QPoint pos, Qt::MouseButton qtButton)
{
    // Other buttons, such as the middle one, are dropped here.
    if (qtButton != Qt::LeftButton && qtButton != Qt::RightButton)
        return;
    const Controls::Button button =
        qtButton == Qt::LeftButton ? Controls::Button::Left : Controls::Button::Right;
    const Layout& L = layout_;
    const int x = pos.x(), y = pos.y();
    Controls::Place place = Controls::Place::Other;
    // The areas are tested before the card band, so a point that lies in both counts as the area
    // first. A click outside them all is still passed on, as Other.
    if (L.CreditAreas[1].contains(x, y) || L.CreditAreas[2].contains(x, y))
        place = Controls::Place::CreditArea;
    else if (L.RankArea.contains(x, y))
        place = Controls::Place::RankArea;
    else if (y >= L.CardPlace[0].top() && y <= L.CardPlace[0].bottom() + L.CardStaggerY)
        place = Controls::Place::CardBand;
    // One click can lead to two calls: in the rank area at y 350, with a band of 300 to 430,
    // Controls gets RankArea first and then CardBand.
    Controls::mouseUp(ctx_, place, button);
    // A click in the credit or rank area is then also a click in the card band when it lies there.
    if (place != Controls::Place::CardBand && place != Controls::Place::Other && y >= L.CardPlace[0].top() &&
        y <= L.CardPlace[0].bottom() + L.CardStaggerY)
        Controls::mouseUp(ctx_, Controls::Place::CardBand, button);
}

bool TableWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the event from the board's own paint handler, so paintBoard does the
    // whole drawing.
    if (watched == window_.board && event->type() == QEvent::Paint) {
        paintBoard();
        return true;
    }
    if (event->type() == QEvent::KeyPress && (watched == window_.board || watched == &window_)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A result of 0 means the key has no virtual key code; it is left to Qt's normal handling.
        // A handled key returns true, which stops Qt from passing it on to the window, where this
        // filter would see it again.
        if (const int vk = platform::virtualKey(*key)) {
            Controls::keyDown(ctx_, vk, ctx_.table().KeyHooks);
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == PicLogo) {
            // On the logo every button other than the left counts as the right one, unlike on the
            // board.
            Controls::mouseUp(ctx_, Controls::Place::Logo,
                              mouse->button() == Qt::LeftButton ? Controls::Button::Left
                                                                : Controls::Button::Right);
            return true;
        }
        if (watched == imgStar) {
            window_.mnCreditPoin->trigger(); // the star is the bonus credit menu item's other way in
            return true;
        }
        if (watched == window_.board) {
            boardMouseUp(mouse->position().toPoint(), mouse->button());
            return true;
        }
    }
    if (event->type() == QEvent::MouseMove && watched == window_.board)
        updatePointer(static_cast<QMouseEvent*>(event)->position().toPoint());
    // Mouse moves also end here, so the board still receives them after the pointer is updated.
    return false;
}
