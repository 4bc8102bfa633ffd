#pragma once
// The table window's board: the persistent image drawn by the board renderer, the fourteen
// card holders, the logo, jackpot picture, star and running-text strip, the display modes,
// and the routing of keys, clicks and menu items to the game. Attached to frmPlay once.

#include "render/DisplayModes.h"
#include "render/Draw.h"
#include "render/Layout.h"
#include "render/Pictures.h"
#include "table/TableView.h"

#include <QImage>
#include <QLabel>
#include <QObject>

#include <memory>

class TableContext;
class frmPlay;

// What a player who is not at a table does next: the menu path to the table list.
inline constexpr const char* IdleHint = "Pilih meja lewat menu Play > Pilih Meja untuk mulai bermain";

class TableWindow : public QObject, public TableView, public TableWindowHost
{
    Q_OBJECT
  public:
    TableWindow(TableContext& ctx, frmPlay& window);
    ~TableWindow() override;

    // Creates the board for the table window (once) and makes it the game's view.
    static TableWindow& attach(TableContext& ctx, frmPlay& window);
    // The board of the context's table window; null before it is attached.
    static TableWindow* of(TableContext& ctx);

    // The two ways to the bonus credit form, the star and its menu item, shown while the
    // player holds bonus credit.
    void showBonusWays(bool shown);
    bool bonusWaysShown() const;

    // TableView
    void setCardPicture(int position, int cell) override;
    void setCardVisible(int position, bool visible) override;
    void setCardBrightness(int position, int brightness) override;
    void ResetCardHolders() override;
    void setLogoVisible(bool visible) override;
    void setJackpotPictureVisible(bool visible) override;
    void setHighlightBarVisible(bool visible) override;
    void redrawBoard(bool clear) override;
    void DrawPayRow(int row, bool on) override;
    void DrawJackpotFigure(int row, int32_t value) override;
    const Layout& currentLayout() const override { return layout_; }
    QRect cardRect(int position) const override;
    void moveCard(int position, int left, int top) override;
    void drawBoardText(const std::string& text, int x, int y, int colour) override;
    void drawHighlightRow(int row, const std::string& name, int nameColour, int32_t amount,
                          int amountColour) override;
    void showScrollText(const std::string& text) override;
    void setCaption(const std::string& text) override;
    void setGamePointer(bool custom) override;
    void setWindowEnabled(bool enabled) override;
    void setUserLabelVisible(bool visible) override;

    // TableWindowHost
    void applyWindowLayout(const Layout& layout) override;
    void setWindowNormal() override;
    void setViewMark(int mode) override;
    ScreenInfo screen() const override;
    int showBox(const std::string& text, int style, const std::string& title) override;
    bool attractRunning() const override;
    void restartAttract() override;
    bool gambleShown() const override;
    void redrawGamble() override;
    void redrawBoard() override;

    // F7: the window laid out again in the current display mode.
    static void relayout(TableContext& ctx);

    const QImage& boardImage() const { return board_; }
    QLabel* picScroll() const { return picScroll_; }
    // The line under the board that tells a player who is not at a table where to go next.
    QLabel* lblPetunjuk() const { return lblPetunjuk_; }
    Draw& draw() { return *draw_; }
    const Layout& layout() const { return layout_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void paintBoard();
    const Pictures& sharpPictures() const;
    void boardMouseUp(QPoint pos, Qt::MouseButton button);
    void updatePointer(QPoint pos);
    void connectMenus();

    TableContext& ctx_;
    frmPlay& window_;
    Pictures pictures_;
    Layout layout_;
    TableWindowState state_;
    QImage board_;
    CardHolderSets holders_;
    std::unique_ptr<Draw> draw_;
    std::unique_ptr<DisplayModes> modes_;
    QLabel* PicLogo = nullptr;
    QLabel* imgJP = nullptr;
    QLabel* imgStar = nullptr;
    QLabel* picScroll_ = nullptr;
    QLabel* lblPetunjuk_ = nullptr;
};
