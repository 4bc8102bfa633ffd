/*
 * Builds the main table window with its board widget, user label and menus, and keeps one of it
 * per context. frmPlay::get creates the window, hands it to the context, loads it and then runs
 * the registered wiring; frmPlay::of only looks it up. The menu items do nothing by themselves:
 * TableWindow, attached at the end of Form_Load, and the wiring functions connect them. Drawing
 * and input are left to that attached object, which must go before the widgets it watches.
 */
#include "table/frmPlay.h"

#include "net/Connection.h"
#include "platform/FontMap.h"
#include "render/Layout.h"
#include "startup/LoadedForms.h"
#include "table/TableContext.h"
#include "table/TableWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>

// The title bar buttons are listed one by one, without a maximise button, since the window has a
// fixed size.
frmPlay::frmPlay(TableContext& ctx)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      ctx_(ctx)
{
    setObjectName(QStringLiteral("frmPlay"));
    setWindowTitle(QStringLiteral("Kelvira"));

    board = new QWidget(this);
    board->setObjectName(QStringLiteral("board"));
    QPalette black = board->palette();
    black.setColor(QPalette::Window, Qt::black);
    // The board is plain black until TableWindow paints its image over it.
    black.setColor(QPalette::WindowText, Qt::black);
    board->setPalette(black);
    board->setAutoFillBackground(true);
    setCentralWidget(board);

    lbluser = new QLabel(board);
    lbluser->setObjectName(QStringLiteral("lbluser"));
    lbluser->setTextFormat(Qt::PlainText); // the player's own name
    lbluser->setFont(platform::mappedFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    lbluser->setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 255, 0); background: transparent; }"));
    lbluser->hide();

    buildMenus();

    ctx_.tableWindow = this;
    LoadedForms::of(ctx_).note(this);
}

frmPlay::~frmPlay()
{
    // Helpers attached to the window (drawing, input routing) go while the window is whole:
    // its widgets still send events to their filters as they are torn down.
    const QObjectList attached = children();
    for (QObject* child : attached)
        if (!child->isWidgetType() && !qobject_cast<QLayout*>(child))
            delete child;
}

// Makes the window on the first call and returns the same one afterwards. The context takes it
// over before Form_Load runs, and the wiring comes last, when the board and its TableWindow exist.
frmPlay& frmPlay::get(TableContext& ctx)
{
    if (frmPlay* loaded = of(ctx))
        return *loaded;
    auto* window = new frmPlay(ctx);
    ctx.adoptWindow(window);
    window->Form_Load();
    for (const auto& wire : ctx.tableWindowWiring)
        wire(*window);
    return *window;
}

// Gives null while no window is loaded, which get uses to decide whether to create one.
frmPlay* frmPlay::of(TableContext& ctx)
{
    return ctx.find<frmPlay>();
}

QMenu* frmPlay::addMenu(const char* name, const char* caption)
{
    // An ampersand in the caption marks the letter that opens the menu with Alt.
    QMenu* menu = menuBar()->addMenu(QString::fromLatin1(caption));
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction* frmPlay::addItem(QMenu* menu, const char* name, const char* caption, bool visible)
{
    QAction* item = menu->addAction(QString::fromLatin1(caption));
    // The object name lets other code find the item by name, independent of its caption.
    item->setObjectName(QString::fromLatin1(name));
    item->setVisible(visible);
    return item;
}

QAction* frmPlay::addSeparator(QMenu* menu, const char* name, bool visible)
{
    QAction* item = menu->addSeparator();
    item->setObjectName(QString::fromLatin1(name));
    item->setVisible(visible);
    return item;
}

void frmPlay::buildMenus()
{
    mnuFile = addMenu("mnuFile", "&File");
    mnGantung = addItem(mnuFile, "mnGantung", "Keluar");
    // Shares its caption with the item above but starts hidden; it serves closeEvent, and leads to
    // leaveTable where mnGantung leads to leaveAndHang.
    mnTinggalMeja = addItem(mnuFile, "mnTinggalMeja", "Keluar", false);

    mnuView = addMenu("mnuView", "&View");
    mnuz2x = addItem(mnuView, "mnuz2x", "Layar Menengah");
    mnuz1x = addItem(mnuView, "mnuz1x", "Layar Besar");
    mnuz3x = addItem(mnuView, "mnuz3x", "Layar Penuh");
    for (QAction* mode : {mnuz2x, mnuz1x, mnuz3x})
        mode->setCheckable(true);
    // Matches display mode 2, which Form_Load sets.
    mnuz2x->setChecked(true);
    mnPembatas1 = addSeparator(mnuView, "mnPembatas1");
    mnPengumuman = addItem(mnuView, "mnPengumuman", "Pengumuman");

    mnuPilihMeja = addMenu("mnuPilihMeja", "&Play");
    mnPilihMeja = addItem(mnuPilihMeja, "mnPilihMeja", "Pilih Meja");

    menuBank = addMenu("menuBank", "&Bank");
    mnKonfirmDepo = addItem(menuBank, "mnKonfirmDepo", "Konfirmasi Deposit");
    mnBankTarik = addItem(menuBank, "mnBankTarik", "Tarik Deposit (Cancel)");
    mntt = addSeparator(menuBank, "mntt");
    mnBankTeman = addItem(menuBank, "mnBankTeman", "Transfer Antar Pemain");
    // This separator and the item below stay hidden until TableWindow::showBonusWays(true) shows
    // them together.
    mnbplay = addSeparator(menuBank, "mnbplay", false);
    mnCreditPoin = addItem(menuBank, "mnCreditPoin", "Transfer Orbita Credit", false);

    mnAlat = addMenu("mnAlat", "&Alat");
    mnGantiPass = addItem(mnAlat, "mnGantiPass", "Ganti Password");
    mnPilihan = addItem(mnAlat, "mnPilihan", "Pilihan");

    mnuHelp = addMenu("mnuHelp", "&Bantuan");
    mnuHelpDesk = addItem(mnuHelp, "mnuHelpDesk", "Chat Room");
    mnHistori = addItem(mnuHelp, "mnHistori", "Histori Game");
    mnbt3aa = addSeparator(mnuHelp, "mnbt3aa");
    mnRegisTeman = addItem(mnuHelp, "mnRegisTeman", "Register Teman");
    mnxxx = addSeparator(mnuHelp, "mnxxx");
    mnRumus = addItem(mnuHelp, "mnRumus", "Rumus Baca Kartu");
    mnuHelpKeyb = addItem(mnuHelp, "mnuHelpKeyb", "Keterangan Keyboard");
    mnBantuand = addSeparator(mnuHelp, "mnBantuand");
    mnuHelpAbout = addItem(mnuHelp, "mnuHelpAbout", "Tentang Kelvira");
}

void frmPlay::Form_Load()
{
    setWindowState(Qt::WindowNoState);
    // Set before TableWindow is attached, whose constructor applies the same mode 2.
    ctx_.g.DisplayMode = 2;

    // The medium display mode's size until the layout takes over.
    ScreenInfo screenInfo;
    QRect area(0, 0, screenInfo.WidthPx, screenInfo.HeightPx);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The layout is computed from the full screen size, but the window is placed at the corner
        // of the available area, clear of a taskbar or panel at the top or left.
        area = screen->availableGeometry();
        screenInfo.WidthPx = screen->geometry().width();
        screenInfo.HeightPx = screen->geometry().height();
    }
    const Layout medium = Constants::computeLayout(2, ctx_.ShowScrollStrip, screenInfo);
    board->setFixedSize(medium.Board);
    // The size hint is used because the menu bar has not been laid out yet and its real height is
    // not known.
    setFixedSize(medium.Board.width(), medium.Board.height() + menuBar()->sizeHint().height());
    move(area.topLeft());

    lbluser->hide();
    ctx_.temp().Timer_HB.start();

    // The board, card holders and pictures, and the routing of input to the game.
    TableWindow::attach(ctx_, *this);
}

void frmPlay::closeEvent(QCloseEvent* event)
{
    // The close box leaves the table as the hidden "Keluar" item does.
    event->ignore();
    mnTinggalMeja->trigger();
}
