#include "platform/NetworkAdapters.h"

#include <algorithm>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#ifndef SIOCGIWMODE
#define SIOCGIWMODE 0x8B07 // the wireless extensions' "get mode": answered by wireless adapters only
#endif

namespace platform {

namespace {

bool isWireless(int probe, const char* name)
{
    if (probe < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
    return ::ioctl(probe, SIOCGIWMODE, &request) >= 0;
}

// The interface type from the link's hardware type, as the system reports it.
int typeNumber(unsigned short hardwareType, int probe, const char* name)
{
    switch (hardwareType) {
    case ARPHRD_ETHER:
        return isWireless(probe, name) ? iftype::Wireless : iftype::Ethernet;
    case ARPHRD_LOOPBACK:
        return iftype::Loopback;
    case ARPHRD_PPP:
        return iftype::Ppp;
    case ARPHRD_SLIP:
    case ARPHRD_CSLIP:
    case ARPHRD_SLIP6:
    case ARPHRD_CSLIP6:
        return iftype::Slip;
    case ARPHRD_FDDI:
        return iftype::Fddi;
    case ARPHRD_IEEE80211:
    case ARPHRD_IEEE80211_PRISM:
    case ARPHRD_IEEE80211_RADIOTAP:
        return iftype::Wireless;
    case ARPHRD_TUNNEL:
    case ARPHRD_TUNNEL6:
    case ARPHRD_NONE:
    case ARPHRD_VOID:
        return iftype::Virtual;
    default:
        return iftype::Other;
    }
}

// The name; VirtualBox names its host-only adapters "vboxnet<n>" here, and they are described
// as it describes them elsewhere.
std::string describe(const char* name)
{
    std::string text = name;
    if (text.rfind("vboxnet", 0) == 0)
        text += " (VirtualBox Host-Only Ethernet Adapter)";
    return text;
}

} // namespace

std::optional<std::vector<AdapterRecord>> listAdapters()
{
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0)
        return std::nullopt;
    const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    std::vector<AdapterRecord> list;
    // Each link appears once as a packet-level entry, in the system's order of links.
    for (const ifaddrs* a = all; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || !a->ifa_name)
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        const int type = typeNumber(link->sll_hatype, probe, a->ifa_name);
        if (type == iftype::Loopback)
            continue;
        const size_t length = std::min<size_t>(link->sll_halen, sizeof link->sll_addr);
        list.push_back(
            {describe(a->ifa_name), std::vector<uint8_t>(link->sll_addr, link->sll_addr + length), type});
    }
    if (probe >= 0)
        ::close(probe);
    ::freeifaddrs(all);
    return list;
}

} // namespace platform
