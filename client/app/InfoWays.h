#pragma once
// The table window's ways into the options and information windows: "Pilihan",
// "Pengumuman", "Rumus Baca Kartu", "Keterangan Keyboard" and "Tentang Kelvira".

#include "info/OptionsHost.h"

#include <memory>

class AppContext;
class frmPlay;

namespace app {

// Connects the table window's menu items to their windows.
void wireInfoMenus(AppContext& ctx, frmPlay& play);
// Has wireInfoMenus run when the table window loads.
void installInfoWays(AppContext& ctx);

// The preferences of the table: the options window reads and changes them through this and
// writes them to settingsPath.
std::unique_ptr<OptionsHost> tableOptions(AppContext& ctx, const QString& settingsPath);

} // namespace app
