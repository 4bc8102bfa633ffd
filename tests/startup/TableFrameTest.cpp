/*
 * Checks the program's main table window as it is after loading: its size, colours, buttons and
 * menus, and what its close box does. frmPlay::get creates the window on first use and records it
 * in the context, while frmPlay::of merely looks it up. The menus are compared as lists of text,
 * so a change of order, caption, name or visibility shows up.
 */
#include "net/Connection.h"
#include "table/frmPlay.h"

#include "support/ClientHarness.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

// "caption" for an item, "-" for a separator, with "(hidden)" for hidden ones.
std::vector<std::string> itemsOf(const QMenu* menu)
{
    // An entry is the object name, a space and the caption, as in "mnTinggalMeja Keluar (hidden)".
    std::vector<std::string> out;
    for (const QAction* a : menu->actions()) {
        std::string text = a->isSeparator() ? "-" : a->text().toStdString();
        if (!a->isVisible())
            text += " (hidden)";
        out.push_back(a->objectName().toStdString() + " " + text);
    }
    return out;
}

} // namespace

TEST(TableFrame, LoadsOnFirstUseWithItsMenuBar)
{
    ClientHarness h;
    // Has to come before the first get(), which creates the window.
    EXPECT_EQ(frmPlay::of(h.ctx), nullptr);
    frmPlay& play = frmPlay::get(h.ctx);
    EXPECT_EQ(&frmPlay::get(h.ctx), &play) << "loaded once";
    EXPECT_EQ(h.ctx.tableWindow, &play);

    EXPECT_EQ(play.windowTitle(), QStringLiteral("Kelvira"));
    EXPECT_EQ(play.board->palette().color(QPalette::Window), QColor(Qt::black));
    const QPalette menuColours = play.menuBar()->palette();
    EXPECT_NE(menuColours.color(QPalette::WindowText), menuColours.color(QPalette::Window))
        << "menu readable";
    EXPECT_FALSE(play.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(play.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(h.ctx.g.DisplayMode, 2);
    // At 15 twips to the pixel the window is 560 x 545; the frame and menu take 6 and 46 of that.
    EXPECT_EQ(play.board->size(), QSize(554, 499)); // 8400 x 8175 twips less frame and menu
    // The window has not been shown, so isVisible() would be false in any case; isVisibleTo()
    // tells whether the label itself is hidden.
    EXPECT_FALSE(play.lbluser->isVisibleTo(&play));
    EXPECT_TRUE(h.ctx.temp().Timer_HB.isActive());

    std::vector<std::string> menus;
    for (const QAction* a : play.menuBar()->actions())
        menus.push_back(a->menu()->objectName().toStdString() + " " + a->text().toStdString());
    EXPECT_EQ(menus, (std::vector<std::string>{"mnuFile &File", "mnuView &View", "mnuPilihMeja &Play",
                                               "menuBank &Bank", "mnAlat &Alat", "mnuHelp &Bantuan"}));
    // Two items share the caption "Keluar", and one of them is hidden, so the user sees it once.
    EXPECT_EQ(itemsOf(play.mnuFile),
              (std::vector<std::string>{"mnGantung Keluar", "mnTinggalMeja Keluar (hidden)"}));
    EXPECT_EQ(itemsOf(play.mnuView),
              (std::vector<std::string>{"mnuz2x Layar Menengah", "mnuz1x Layar Besar", "mnuz3x Layar Penuh",
                                        "mnPembatas1 -", "mnPengumuman Pengumuman"}));
    // The checked item agrees with the DisplayMode of 2 found above.
    EXPECT_TRUE(play.mnuz2x->isChecked());
    EXPECT_FALSE(play.mnuz1x->isChecked());
    EXPECT_EQ(itemsOf(play.mnuPilihMeja), (std::vector<std::string>{"mnPilihMeja Pilih Meja"}));
    EXPECT_EQ(
        itemsOf(play.menuBank),
        (std::vector<std::string>{"mnKonfirmDepo Konfirmasi Deposit", "mnBankTarik Tarik Deposit (Cancel)",
                                  "mntt -", "mnBankTeman Transfer Antar Pemain", "mnbplay - (hidden)",
                                  "mnCreditPoin Transfer Orbita Credit (hidden)"}));
    EXPECT_EQ(itemsOf(play.mnAlat),
              (std::vector<std::string>{"mnGantiPass Ganti Password", "mnPilihan Pilihan"}));
    EXPECT_EQ(itemsOf(play.mnuHelp),
              (std::vector<std::string>{"mnuHelpDesk Chat Room", "mnHistori Histori Game", "mnbt3aa -",
                                        "mnRegisTeman Register Teman", "mnxxx -", "mnRumus Rumus Baca Kartu",
                                        "mnuHelpKeyb Keterangan Keyboard", "mnBantuand -",
                                        "mnuHelpAbout Tentang Kelvira"}));
}

TEST(TableFrame, CloseBoxRunsTheHiddenLeaveItemAndKeepsTheWindow)
{
    ClientHarness h;
    frmPlay& play = frmPlay::get(h.ctx);
    play.show();
    // The spy must be attached before close(), or it would miss the signal.
    QSignalSpy leave(play.mnTinggalMeja, &QAction::triggered);
    // close() returns false when the window refuses the close event. The leave item is triggered
    // instead, once, and the window stays open.
    EXPECT_FALSE(play.close());
    EXPECT_EQ(leave.count(), 1);
    EXPECT_TRUE(play.isVisible());
}
