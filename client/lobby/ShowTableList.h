#pragma once
// Opening and closing the lobby from the table window.

class ClientContext;

namespace Global {

// Opens the lobby for the current RoomValue ("500" when none is set yet).
void ShowTableList(ClientContext& ctx);
// Sets RoomValue, disables the table window and shows a freshly loaded lobby above it. An
// open lobby is brought to the front instead.
void ShowTableList(ClientContext& ctx, int roomValue);

// Closes the lobby when it is open (a successful join); the table window is enabled again.
void closeTableList(ClientContext& ctx);

// Enables or disables the table window's "&Play" menu (the menu named "mnuPilihMeja").
void setPlayMenuEnabled(ClientContext& ctx, bool enabled);

} // namespace Global
