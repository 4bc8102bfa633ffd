/*
 * Builds a readable system name from the version record and derives the running-text default from
 * that text. The overloads without arguments query the system; the others work only on what they
 * are given.
 */
#include "startup/WindowsVersion.h"

#include "proto/MessageText.h"

namespace WindowsVersion {

namespace {

constexpr uint16_t PersonalSuite = 0x200;

std::string productName(const platform::OsVersionRecord& v)
{
    // Any product type other than 1, including the 0 of an empty record, takes the server name.
    const bool workstation = v.productType == 1;
    auto pick = [&](const char* ws, const char* server) { return std::string(workstation ? ws : server); };
    switch (v.major) {
    case 3:
        return pick("Windows NT 3.5 Workstation", "Windows NT 3.5 Server");
    case 4:
        return pick("Windows NT 4.0 Workstation", "Windows NT 4.0 Server");
    case 5:
        switch (v.minor) {
        case 0:
            return pick("Windows 2000 Workstation", "Windows 2000 Server");
        case 1:
            return (v.suiteMask & PersonalSuite) ? "Windows XP Home Edition" : "Windows XP Professional";
        case 2:
            return pick("Windows XP 64-bit Edition", "Windows Server 2003");
        default:
            break;
        }
        break;
    case 6:
        switch (v.minor) {
        case 0:
            return pick("Windows Vista", "Windows Server 2008");
        case 1:
            return pick("Windows 7", "Windows Server 2008 R2");
        case 2:
            return pick("Windows 8", "Windows Server 2012");
        case 3:
            return pick("Windows 8.1", "Windows Server 2012 R2");
        default:
            break;
        }
        break;
    case 10:
        return pick("Windows 10", "Windows Server 2016");
    default:
        break;
    }
    return "Unrecognized Version";
}

std::string servicePack(const platform::OsVersionRecord& v)
{
    // A minor number without a major one is dropped; 1 and 2 give "SP1.2".
    if (v.servicePackMajor == 0)
        return {};
    if (v.servicePackMinor == 0)
        return "SP" + std::to_string(v.servicePackMajor);
    return "SP" + std::to_string(v.servicePackMajor) + "." + std::to_string(v.servicePackMinor);
}

} // namespace

std::string VersionText(const platform::OsVersionRecord& v)
{
    // Version 6.1.7601 with service pack 1 on a workstation gives "Windows 7 SP1 (v6.1.7601)".
    // Without a service pack two blanks remain before the bracket.
    return productName(v) + " " + servicePack(v) + " (v" + std::to_string(v.major) + "." +
           std::to_string(v.minor) + "." + std::to_string(v.build) + ")";
}

std::string VersionText()
{
    return VersionText(platform::QueryOsVersion().value_or(platform::OsVersionRecord{}));
}

bool ScrollStripDefault(const std::string& versionText)
{
    // Lower case makes the search match "Windows". "Windows 7 SP1 (v6.1.7601)" becomes " 7 sp1
    // (v6.1.7601)", whose 7 gives false. A value of 0 counts as yes.
    std::string text = msg::ToLower(versionText);
    for (size_t at = text.find("windows"); at != std::string::npos; at = text.find("windows", at))
        text.erase(at, 7);
    const double number = msg::Val(text);
    return number >= 8 || number == 0;
}

bool ScrollStripDefault()
{
    return ScrollStripDefault(VersionText());
}

} // namespace WindowsVersion
