#pragma once
// The operating system's version record, where the system reports one in the Windows form.

#include <cstdint>
#include <optional>

namespace platform {

struct OsVersionRecord
{
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
    uint16_t servicePackMajor = 0;
    uint16_t servicePackMinor = 0;
    uint16_t suiteMask = 0;
    uint8_t productType = 0; // 1 workstation, else a server or domain controller
};

// The version record; nothing on systems that do not report a Windows version.
std::optional<OsVersionRecord> QueryOsVersion();

} // namespace platform
