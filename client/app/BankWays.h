#pragma once
// The table window's ways into the bank windows. The bank messages' handlers, with the board
// redrawn after a balance change, are registered in BankWays.cpp.

class AppContext;
class frmPlay;

namespace app {

// Connects the "&Bank" menu items (and through them the star picture) to their windows.
void wireBankMenus(AppContext& ctx, frmPlay& window);
// Adds wireBankMenus to what runs when the table window loads.
void wireBankWays(AppContext& ctx);

} // namespace app
