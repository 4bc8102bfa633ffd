/*
 * Checks how an identity text is made from the list of network adapters, and how the Windows
 * version is put into words and then read back. Most tests pass in hand-built adapter lists or
 * version records, so the results do not depend on the machine; one test asks the real machine and
 * checks just the form of the answer. VersionText turns a record into a text, and
 * ScrollStripDefault decides from a text of that same form whether the strip is on.
 */
#include "startup/GetMACAddress.h"
#include "startup/WindowsVersion.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using platform::AdapterRecord;
namespace t = platform::iftype;

AdapterRecord adapter(const std::string& description, std::vector<uint8_t> address, int type)
{
    return {description, std::move(address), type};
}

// Builds a fetched list whose byte size agrees with its records. Tests of a size that disagrees
// write the list out themselves.
GetMACAddress::AdapterList listOf(std::vector<AdapterRecord> records)
{
    // Braces evaluate from left to right, so the size is read before the records are moved away.
    return {static_cast<uint32_t>(records.size()) * GetMACAddress::RecordSize, true, std::move(records)};
}

const AdapterRecord Lan = adapter("Realtek PCIe GbE Family Controller", {0, 26, 43, 60, 77, 94}, t::Ethernet);
const AdapterRecord Lan2 =
    adapter("Intel(R) Ethernet Connection", {0x10, 0x20, 0x30, 0x40, 0x50, 0x60}, t::Ethernet);
const AdapterRecord Wifi =
    adapter("Intel(R) Wireless-AC 9560", {0xA4, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5}, t::Wireless);
const AdapterRecord Wifi2 = adapter("TP-Link Wireless USB Adapter", {1, 2, 3, 4, 5, 6}, t::Wireless);
const AdapterRecord Ppp = adapter("WAN Miniport (PPP)", {0x20, 0x41, 0x53, 0x59, 0x4E, 0xFF}, t::Ppp);
// Has no address on purpose: when chosen it gives an identity of zeros, not an empty one.
const AdapterRecord Tunnel = adapter("Teredo Tunneling", {}, t::Other);
// An ordinary Ethernet adapter by type; its description is what brings the closing dot.
const AdapterRecord VBox =
    adapter("VirtualBox Host-Only Ethernet Adapter", {0x0A, 0, 0x27, 0, 0, 0x0C}, t::Ethernet);

} // namespace

TEST(MachineIdentity, FormatAddressTakesSixBytesAsUpperCaseHexPairs)
{
    EXPECT_EQ(GetMACAddress::FormatAddress({0, 26, 43, 60, 77, 94}), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(GetMACAddress::FormatAddress({255, 1, 2, 3, 4, 5, 6, 7}),
              "FF-01-02-03-04-05");                                       // longer: six count
    EXPECT_EQ(GetMACAddress::FormatAddress({0xAB}), "AB-00-00-00-00-00"); // shorter: zeros
    // Even an empty address gives six pairs, so an adapter without one can still be the chosen
    // adapter.
    EXPECT_EQ(GetMACAddress::FormatAddress({}), "00-00-00-00-00-00");
}

// The walk keeps one choice, and a later adapter replaces it when its kind ranks at least as high.
// With {Wifi2, Lan, Wifi}, Wifi2 is taken, Lan ranks lower and is passed over, and Wifi replaces
// Wifi2 as its equal.
TEST(MachineIdentity, WirelessBeatsEthernetBeatsOthersAndTheLastOfAKindWins)
{
    struct Case
    {
        const char* what;
        std::vector<AdapterRecord> list;
        std::string identity;
    };
    // The dot depends on the list and not on the choice: one VirtualBox description anywhere adds
    // it, even when another adapter supplies the address.
    const std::vector<Case> cases = {
        {"one Ethernet adapter", {Lan}, "00-1A-2B-3C-4D-5E"},
        {"wireless after Ethernet", {Lan, Wifi}, "A4-B1-C2-D3-E4-F5"},
        {"wireless before Ethernet", {Wifi, Lan}, "A4-B1-C2-D3-E4-F5"},
        {"Ethernet over another kind", {Lan, Ppp}, "00-1A-2B-3C-4D-5E"},
        {"another kind alone", {Ppp}, "20-41-53-59-4E-FF"},
        {"last Ethernet wins", {Lan, Lan2}, "10-20-30-40-50-60"},
        {"last wireless wins", {Wifi2, Lan, Wifi}, "A4-B1-C2-D3-E4-F5"},
        {"last other wins, no address counts as zeros", {Ppp, Tunnel}, "00-00-00-00-00-00"},
        {"VirtualBox marks another adapter's address", {VBox, Wifi}, "A4-B1-C2-D3-E4-F5."},
        {"VirtualBox adapter chosen itself", {Lan, VBox}, "0A-00-27-00-00-0C."},
        {"marker found in any case",
         {adapter("virtualBOX bridged", {9, 9, 9, 9, 9, 9}, t::Other), Lan},
         "00-1A-2B-3C-4D-5E."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMACAddress::MachineIdentity(listOf(c.list)), c.identity) << c.what;
}

// The number of records to walk comes from the byte size divided by the 640 bytes of a record, and
// the walk also stops at the end of the list. An unfetched list gives an empty text, while a
// fetched one with nothing to walk gives "not found" with the count.
TEST(MachineIdentity, SizeOfTheListBoundsTheWalk)
{
    // No adapters, or a list that cannot be fetched: empty.
    EXPECT_EQ(GetMACAddress::MachineIdentity(GetMACAddress::AdapterList{}), "");
    EXPECT_EQ(GetMACAddress::MachineIdentity({640, false, {Lan}}), "");
    // The size says one record: only the first is walked.
    EXPECT_EQ(GetMACAddress::MachineIdentity({640, true, {Lan, Wifi}}), "00-1A-2B-3C-4D-5E");
    // 960 bytes are 1.5 records, rounded to 2 (halves to even).
    EXPECT_EQ(GetMACAddress::MachineIdentity({960, true, {Lan, Wifi, Lan2}}), "A4-B1-C2-D3-E4-F5");
    // Too small for one record: nothing is walked.
    EXPECT_EQ(GetMACAddress::MachineIdentity({300, true, {Lan}}), "not found (0)");
    // A list shorter than its size stops at its end.
    EXPECT_EQ(GetMACAddress::MachineIdentity({6400, true, {Ppp}}), "20-41-53-59-4E-FF");
    // The number in brackets is the count worked out from the size, 6400 / 640 = 10, although the
    // list holds no record.
    EXPECT_EQ(GetMACAddress::MachineIdentity({6400, true, {}}), "not found (10)");
}

TEST(MachineIdentity, ThisMachineGivesAWellFormedIdentity)
{
    // Without an argument the adapters of the running machine are used. It may have none, so an
    // empty identity skips the test instead of failing it.
    const std::string id = GetMACAddress::MachineIdentity();
    if (id.empty())
        GTEST_SKIP() << "no network adapters here";
    // Six pairs and five dashes make 17 characters; a machine with a VirtualBox adapter has the
    // dot as an 18th.
    ASSERT_GE(id.size(), 17u);
    // Positions 2, 5, 8, 11 and 14 are the dashes, the others hex digits. The cast is needed
    // because isxdigit must not be given a negative value.
    for (size_t i = 0; i < 17; ++i)
        EXPECT_TRUE(i % 3 == 2 ? id[i] == '-' : std::isxdigit(static_cast<unsigned char>(id[i])) != 0) << id;
}

TEST(WindowsVersion, VersionTextFromTheRecord)
{
    using R = platform::OsVersionRecord;
    struct Case
    {
        R record;
        std::string text;
    };
    // A record lists major, minor, build, service pack major and minor, suite mask and product
    // type. The pack is written after the name, as in "SP2.1" for 2 and 1; without one its place
    // stays empty and two spaces remain. The brackets repeat the record's own numbers even when
    // the name is not recognised.
    const std::vector<Case> cases = {
        {R{10, 0, 19045, 0, 0, 0, 1}, "Windows 10  (v10.0.19045)"},
        {R{10, 0, 17763, 0, 0, 0, 3}, "Windows Server 2016  (v10.0.17763)"},
        {R{6, 1, 7601, 1, 0, 0, 1}, "Windows 7 SP1 (v6.1.7601)"},
        {R{6, 1, 7601, 1, 0, 0, 2}, "Windows Server 2008 R2 SP1 (v6.1.7601)"},
        {R{6, 3, 9600, 0, 0, 0, 1}, "Windows 8.1  (v6.3.9600)"},
        {R{5, 1, 2600, 3, 0, 0x200, 1}, "Windows XP Home Edition SP3 (v5.1.2600)"},
        {R{5, 1, 2600, 2, 1, 0, 3}, "Windows XP Professional SP2.1 (v5.1.2600)"},
        {R{4, 7, 1381, 6, 0, 0, 1}, "Windows NT 4.0 Workstation SP6 (v4.7.1381)"},
        {R{6, 4, 9841, 0, 0, 0, 1}, "Unrecognized Version  (v6.4.9841)"},
        {R{}, "Unrecognized Version  (v0.0.0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowsVersion::VersionText(c.record), c.text);
}

// The name decides, not the number: "Windows 7" and "Windows Server 2008 R2" both carry v6.1.7600,
// and the strip is off just for the first.
TEST(WindowsVersion, ScrollStripIsOffOnlyForWindows7Workstations)
{
    struct Case
    {
        const char* text;
        bool strip;
    };
    const std::vector<Case> cases = {
        {"Windows 10  (v10.0.19045)", true},
        {"Windows 7  (v6.1.7600)", false},
        {"Windows 7 SP1 (v6.1.7601)", false},
        {"Windows Vista SP2 (v6.0.6002)", true},
        {"Windows Server 2008 R2  (v6.1.7600)", true},
        {"Windows XP Professional SP3 (v5.1.2600)", true},
        {"Windows 8  (v6.2.9200)", true},
        {"Windows 8.1  (v6.3.9600)", true},
        {"Windows 2000 Workstation  (v5.0.2195)", true},
        {"Unrecognized Version  (v0.0.0)", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowsVersion::ScrollStripDefault(c.text), c.strip) << c.text;
}
