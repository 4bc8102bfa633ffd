#include "platform/OsVersion.h"

#include <QOperatingSystemVersion>

#include <algorithm>

namespace platform {

std::optional<OsVersionRecord> QueryOsVersion()
{
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    if (os.type() != QOperatingSystemVersion::Windows)
        return std::nullopt;
    OsVersionRecord r;
    // Qt reports -1 for a part it does not know.
    r.major = static_cast<uint32_t>(std::max(0, os.majorVersion()));
    r.minor = static_cast<uint32_t>(std::max(0, os.minorVersion()));
    r.build = static_cast<uint32_t>(std::max(0, os.microVersion()));
    r.productType = 1; // Qt does not tell workstations from servers
    return r;
}

} // namespace platform
