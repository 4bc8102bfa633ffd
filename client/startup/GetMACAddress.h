#pragma once
// The machine identity sent with the login: the hardware address of the machine's preferred
// network adapter, with a marker when a VirtualBox adapter is present.

#include "platform/NetworkAdapters.h"

#include <cstdint>
#include <string>
#include <vector>

namespace GetMACAddress {

// Bytes one adapter takes in the system's adapter list.
constexpr uint32_t RecordSize = 640;

// The adapter list as the system gives it: the size it asks for, whether fetching worked,
// and the records in list order.
struct AdapterList
{
    uint32_t bytesNeeded = 0;
    bool fetched = true;
    std::vector<platform::AdapterRecord> records;
};

// Six two-digit upper-case hexadecimal numbers joined by "-"; the first six bytes count and
// missing bytes count as 0.
std::string FormatAddress(const std::vector<uint8_t>& address);

// The identity of an adapter list: a wireless address before an Ethernet one before any
// other, the last adapter of a kind winning; "." appended when any adapter is VirtualBox's.
// Empty for an empty list or a failed fetch; "not found (n)" when no record was walked.
std::string MachineIdentity(const AdapterList& list);

// The identity of this machine.
std::string MachineIdentity();

} // namespace GetMACAddress
