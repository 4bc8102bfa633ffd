#pragma once
// The server's update notice: start the updater with the download details and end.

#include "proto/Messages.h"

#include <QString>

#include <string>

class ClientContext;

namespace MessageHandler {

// "au": the download address, its size in bytes and the page for a manual download. Starts
// the updater from the client's own folder and ends the program.
void OnUpdate(ClientContext& ctx, const msg::UpdateOffer& m);

} // namespace MessageHandler

namespace update {

// The updater's command line: address ";" size ";" page, as they came, nothing added.
std::string updaterCommandLine(const msg::UpdateOffer& m);

// OnUpdate with the folder that holds the updater. When it cannot be started the player
// gets the manual download address, and the page opens when it is an http or https address.
void startUpdate(ClientContext& ctx, const msg::UpdateOffer& m, const QString& folder);

} // namespace update
