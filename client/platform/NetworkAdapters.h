#pragma once
// The system's list of network adapters, as the machine identity needs it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Interface type numbers of the published interface-type list (ifType).
namespace iftype {
constexpr int Other = 1;
constexpr int Ethernet = 6;
constexpr int TokenRing = 9;
constexpr int Fddi = 15;
constexpr int Ppp = 23;
constexpr int Loopback = 24;
constexpr int Slip = 28;
constexpr int Virtual = 53;
constexpr int Wireless = 71;
constexpr int Ieee1394 = 144;
constexpr int Ieee80216 = 237;
} // namespace iftype

struct AdapterRecord
{
    std::string description;              // what the system calls the adapter
    std::vector<uint8_t> hardwareAddress; // as long as the system reports it (may be empty)
    int interfaceType = iftype::Other;
};

// The adapter list. Nothing when the system cannot be asked. The loopback interface is left
// out: it is no adapter of the machine.
std::optional<std::vector<AdapterRecord>> listAdapters();

} // namespace platform
