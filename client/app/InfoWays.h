#pragma once
// The table window's ways into the options and information windows: "Pilihan",
// "Pengumuman", "Rumus Baca Kartu", "Keterangan Keyboard" and "Tentang Kelvira".

#include "info/OptionsHost.h"

#include <memory>

class AppContext;
class frmPlay;

namespace app {

// Connects the table window's menu items to their windows.
void WireInfoMenus(AppContext& ctx, frmPlay& play);
// Has WireInfoMenus run when the table window loads.
void InstallInfoWays(AppContext& ctx);

// The preferences of the table: the options window reads and changes them through this and
// writes them to settingsPath.
std::unique_ptr<OptionsHost> TableOptions(AppContext& ctx, const QString& settingsPath);

} // namespace app
