/*
 * Holds the one list that each Handles constructor appends to.
 */
#include "net/HandlerRegistry.h"

namespace MessageHandler {

std::vector<Registration>& registrations()
{
    static std::vector<Registration> all;
    return all;
}

} // namespace MessageHandler
