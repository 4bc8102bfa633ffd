#pragma once
// What the operator configures (see server/README.md for the file's keys).

#include "game/ReturnCap.h"
#include "store/Accounts.h"

#include <cstdint>
#include <string>

namespace game {

struct Settings
{
    std::string product = "kelvira"; // the product word the login must carry
    int minVersion = 36;             // lowest protocol version admitted
    // The update notice for older clients; without an address they are refused instead.
    std::string updateUrl;
    int64_t updateSize = 0;
    std::string updatePage;
    std::string announcement = "Selamat datang di Kelvira. Selamat bermain!";
    int64_t hangSeconds = 24 * 3600; // hung credit goes back to the balance after this
    int64_t idleSeconds = 60 * 60;   // a seated player without a round this long gets "wg"
    store::PwhashLimits pwhash;
    // Login attempts: password checks under way at once, in all and per address (more wait for
    // their turn; past loginQueue waiting, logins are answered "busy"), and the failures of one
    // address within ten minutes past which its attempts are refused without a check.
    int loginChecks = 8;
    int loginChecksPerAddress = 2;
    int loginQueue = 256;
    int loginFailuresPerAddress = 20;
    int registrationsPerHour = 3; // per connection address; reset requests count alike
    std::string chatOperator = "Operator";
    int chatLinesPerMinute = 20; // a player's lines beyond this are dropped
    // The operator's account players pay deposits into ("rdp").
    std::string depositBank;
    std::string depositHolder;
    std::string depositAccount;
    int rtpPercent = DefaultRtpPercent; // the return to player the game keeps within
    // The operator's time zone (an IANA name such as "Asia/Jakarta"), where the books' days
    // begin; empty for the machine's own.
    std::string timeZone;
};

// A text made safe to travel in one field: no ";", no control characters, at most max characters.
std::string fieldText(std::string_view text, size_t max);

} // namespace game
