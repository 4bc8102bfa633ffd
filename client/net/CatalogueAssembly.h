#pragma once
// Assembles a message catalogue from the definitions of the protocol (proto/Messages.h): each
// server-to-client definition with its registered handler or on the list of words ignored on
// purpose, each client-to-server definition as a row of what is sent. The rows follow the
// definitions' order.

#include "net/Dispatcher.h"
#include "net/HandlerRegistry.h"

#include <span>
#include <string>
#include <vector>

namespace MessageHandler {

struct AssembledCatalogue
{
    std::vector<CatalogueEntry> entries;
    // Empty when every server-to-client definition is handled or ignored exactly once and no
    // handler uses more fields than defined; else what is wrong, naming the word. The entries
    // are then empty.
    std::string fault;
};

AssembledCatalogue assembleCatalogue(std::span<const Registration> handled,
                                     std::span<const char* const> ignored);

} // namespace MessageHandler
