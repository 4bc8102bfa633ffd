/*
 * Makes one identity text out of the network adapters. The overload without arguments fetches the
 * records and passes them on as an AdapterList; the other walks the list, remembers one address
 * per kind and picks by preference.
 */
#include "startup/GetMACAddress.h"

#include "proto/MessageText.h"

#include <optional>

namespace GetMACAddress {

std::string FormatAddress(const std::vector<uint8_t>& address)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < 6; ++i) {
        const uint8_t b = i < address.size() ? address[i] : 0;
        if (i > 0)
            out += '-';
        out += Hex[b >> 4];
        out += Hex[b & 0x0F];
    }
    return out;
}

std::string MachineIdentity(const AdapterList& list)
{
    if (list.bytesNeeded == 0)
        return {};
    // The size limits the walk: 1280 bytes allow 2 records, even if the list holds more.
    const int32_t count = msg::RoundToInt(static_cast<double>(list.bytesNeeded) / RecordSize);
    std::string identity = "not found (" + std::to_string(count) + ")";
    if (!list.fetched)
        return {};

    // Each match overwrites the one before it, which is why the last adapter of a kind wins.
    std::optional<std::string> wireless, ethernet, other;
    bool virtualBox = false;
    size_t walked = 0;
    for (const platform::AdapterRecord& a : list.records) {
        if (walked >= static_cast<size_t>(count))
            break;
        ++walked;
        if (msg::ToLower(a.description).find("virtualbox") != std::string::npos)
            virtualBox = true;
        const std::string text = FormatAddress(a.hardwareAddress);
        if (a.interfaceType == platform::iftype::Wireless)
            wireless = text;
        else if (a.interfaceType == platform::iftype::Ethernet)
            ethernet = text;
        else
            other = text;
    }
    // Runs from the least to the most preferred kind, as each later assignment replaces the
    // earlier one.
    if (other)
        identity = *other;
    if (ethernet)
        identity = *ethernet;
    if (wireless)
        identity = *wireless;
    // Added whichever adapter was chosen, since the flag covers all records walked.
    if (virtualBox)
        identity += '.';
    return identity;
}

std::string MachineIdentity()
{
    AdapterList list;
    if (std::optional<std::vector<platform::AdapterRecord>> records = platform::listAdapters()) {
        // The inverse of the division above, so the walk covers the whole list. It has to come
        // before the move empties the records. If listing fails, the size stays 0 and the identity
        // is empty.
        list.bytesNeeded = static_cast<uint32_t>(records->size()) * RecordSize;
        list.records = std::move(*records);
    }
    return MachineIdentity(list);
}

} // namespace GetMACAddress
