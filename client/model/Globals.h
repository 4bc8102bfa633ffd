#pragma once
// Program-wide values of the client. One instance lives in the application context.

#include "model/TableEntry.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Globals
{
    // Server connection
    std::string ServerHost;
    uint16_t ServerPort = 7979;
    bool ConnectionClosing = false; // the connection is over; no second "Koneksi terputus"
    std::string LastSentText;       // the last text that went through SendCommand
    bool RegistrationMode = false;
    bool PasswordResetMode = false;
    std::string PendingRequest; // request to send once a registration/reset connection stands

    // Player
    std::string UserName; // trimmed, lower case
    int32_t Balance = 0;
    int32_t TableCredit = 0;
    int CurrentTableNo = 0;
    int RoomValue = 0;

    // Start-up and login
    std::string MachineId;        // machine identity sent with the login, taken once at start
    std::string AnnouncementText; // the announcement the login answer brought

    // Chat: the operator's name, shown by the chat window and the sponsor of a friend's registration.
    std::string OperatorName = "Operator";

    // Lobby: TableList is indexed by grid row from 1 (entry 0 unused).
    std::vector<TableEntry> TableList;
    int SelectedTableRow = 0;              // the grid row last chosen with "Pilih"
    int JoiningTableRow = 0;               // SelectedTableRow when the join request went out
    std::vector<SpecialHand> SpecialHands; // the last special hands, from 1 (entry 0 unused)
    std::array<std::string, 49> MarkWords; // by mark code - 65; filled by Constants::InitMarkWords

    // Table
    bool WinPending = false; // a win waits to be collected or gambled
    bool Busy = false;       // a request awaits its answer; game input is ignored
    int DisplayMode = 2;     // 2 medium, 3 large, 4 full screen
};
