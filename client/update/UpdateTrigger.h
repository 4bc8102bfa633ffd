#pragma once
// The server's update notice: start the updater with the download details and end.

#include "proto/MessageText.h"

#include <QString>

#include <string>

class ClientContext;

namespace MessageHandler {

// "au": 1 download address, 2 size in bytes, 3 page for a manual download. Starts the
// updater from the client's own folder and ends the program.
void OnUpdate(ClientContext& ctx, const msg::Message& m);

} // namespace MessageHandler

namespace update {

// The updater's command line: field 1 ";" field 2 ";" field 3, nothing added.
std::string updaterCommandLine(const msg::Message& m);

// OnUpdate with the folder that holds the updater. When it cannot be started the player
// gets the manual download address, and the page opens when it is an http or https address.
void startUpdate(ClientContext& ctx, const msg::Message& m, const QString& folder);

} // namespace update
