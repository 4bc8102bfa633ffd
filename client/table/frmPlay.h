#pragma once
// The table window: caption "Kelvira", black, a fixed border with a minimise box, the menu
// bar, the drawing area and the user label. Loaded when the login answer opens it and kept
// for the whole run. Each menu item is a QAction named after its item; the subsystems
// connect their actions to it.

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QWidget>

class TableContext;

class frmPlay : public QMainWindow
{
    Q_OBJECT
  public:
    explicit frmPlay(TableContext& ctx);
    ~frmPlay() override;

    // The table window, loaded on first use.
    static frmPlay& get(TableContext& ctx);
    // The table window if it is loaded.
    static frmPlay* of(TableContext& ctx);

    QWidget* board;  // the drawing area
    QLabel* lbluser; // the user name and total; hidden at design

    // Menus and their items, top to bottom.
    QMenu* mnuFile;
    QAction* mnGantung;
    QAction* mnTinggalMeja; // hidden; run by the close box
    QMenu* mnuView;
    QAction* mnuz2x; // "Layar Menengah", marked at start
    QAction* mnuz1x;
    QAction* mnuz3x;
    QAction* mnPembatas1;
    QAction* mnPengumuman;
    QMenu* mnuPilihMeja;
    QAction* mnPilihMeja;
    QMenu* menuBank;
    QAction* mnKonfirmDepo;
    QAction* mnBankTarik;
    QAction* mntt;
    QAction* mnBankTeman;
    QAction* mnbplay;      // hidden
    QAction* mnCreditPoin; // hidden
    QMenu* mnAlat;
    QAction* mnGantiPass;
    QAction* mnPilihan;
    QMenu* mnuHelp;
    QAction* mnuHelpDesk;
    QAction* mnHistori;
    QAction* mnbt3aa;
    QAction* mnRegisTeman;
    QAction* mnxxx;
    QAction* mnRumus;
    QAction* mnuHelpKeyb;
    QAction* mnBantuand;
    QAction* mnuHelpAbout;

    // Normal state at the screen's top left, medium size, user label hidden, heartbeat on.
    void Form_Load();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    QMenu* addMenu(const char* name, const char* caption);
    QAction* addItem(QMenu* menu, const char* name, const char* caption, bool visible = true);
    QAction* addSeparator(QMenu* menu, const char* name, bool visible = true);

    TableContext& ctx_;
};
