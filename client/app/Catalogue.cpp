// The message catalogue of both directions, assembled from the handlers' registrations, the
// server messages ignored on purpose and the client-to-server definitions.

#include "app/Catalogue.h"
#include "net/CatalogueAssembly.h"
#include "proto/Messages.h"

#include <QtGlobal>

#include <vector>

namespace MessageHandler {

namespace {

// Server messages read and dropped: they have no handler.
constexpr const char* Ignored[] = {msg::HeartbeatAnswer::about.word, msg::Gui::about.word};

} // namespace

std::span<const CatalogueEntry> catalogue()
{
    static const std::vector<CatalogueEntry> entries = [] {
        AssembledCatalogue assembled = assembleCatalogue(registrations(), Ignored);
        if (!assembled.fault.empty())
            qFatal("message catalogue: %s", assembled.fault.c_str());
        return std::move(assembled.entries);
    }();
    return entries;
}

} // namespace MessageHandler
