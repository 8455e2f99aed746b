/*
 * Tests the free functions that enumerate IPv4 interfaces and convert dotted text, each
 * enumeration test running in its own network namespace. `GetNetworkInterfaces` fills caller
 * buffers of addresses and optional netmasks, both in network byte order, and returns the names;
 * `GetLocalIPv4Addresses` returns the total count while writing no more than the given capacity.
 * `IPv4ToString` and `StringToIPv4` work on host-order values.
 */
#include "NetworkInterfaces.h"

#include "PrivateNetwork.h"

#include <arpa/inet.h>
#include <vector>

namespace
{
class NetworkInterfaces : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(qbtest::EnterPrivateNetwork()); }
};

// Network byte order as `inet_addr` gives it, the order the enumeration writes, unlike the host
// order the text conversions use.
wxUint32 N(const char* dotted)
{
    return inet_addr(dotted);
}

// Twelve up interfaces q0..q11 with 198.18.0.10.. /24, after a down one that must not count.
void AddTwelve()
{
    qbtest::AddInterface("down0", {"198.18.1.1/24"}, false);
    for (int i = 0; i < 12; ++i)
        qbtest::AddInterface("q" + std::to_string(i), {"198.18.0." + std::to_string(10 + i) + "/24"});
}
} // namespace

TEST_F(NetworkInterfaces, ListsUpIPv4EntriesButLoopbackOne)
{
    qbtest::Ip("link set lo up");
    qbtest::AddInterface("en0", {"192.168.1.20/24"});
    qbtest::AddInterface("down0", {"198.18.0.1/24"}, false);
    qbtest::AddInterface("v6only", {});
    qbtest::Ip("-6 addr add fd00::1/64 dev v6only");
    qbtest::AddInterface("bare", {});
    qbtest::AddInterface("lo2", {"127.0.0.2/8"});
    qbtest::AddInterface("mc", {"224.0.0.1/32"});
    qbtest::AddInterface("wide", {"10.1.2.3/0"});

    // The netmasks are prefilled with a pattern, so a netmask the call never wrote shows up as a
    // mismatch.
    wxUint32 addresses[10];
    wxUint32 netmasks[10];
    std::fill(std::begin(netmasks), std::end(netmasks), 0xABABABABu);
    const wxArrayString names = GetNetworkInterfaces(addresses, 10, netmasks);

    // 127.0.0.2 and 224.0.0.1 are enumerated here; only the dialog leaves them out.
    const std::vector<wxString> expectedNames{"en0", "lo2", "mc", "wide"};
    const std::vector<wxUint32> expectedAddresses{N("192.168.1.20"), N("127.0.0.2"), N("224.0.0.1"),
                                                  N("10.1.2.3")};
    // mc's /32 gives an all-ones mask and wide's /0 a mask of zero.
    const std::vector<wxUint32> expectedNetmasks{N("255.255.255.0"), N("255.0.0.0"), N("255.255.255.255"), 0};
    ASSERT_EQ(names.size(), expectedNames.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(names[i], expectedNames[i]);
        EXPECT_EQ(addresses[i], expectedAddresses[i]);
        EXPECT_EQ(netmasks[i], expectedNetmasks[i]);
    }
    // Slots past the last entry are cleared in both buffers.
    for (size_t i = names.size(); i < 10; ++i)
        EXPECT_EQ(addresses[i] | netmasks[i], 0u) << "slot " << i << " not zero-filled";

    wxUint32 local[10];
    // The same four entries, in the same order, without names.
    EXPECT_EQ(GetLocalIPv4Addresses(local, 10), 4u);
    EXPECT_EQ(std::vector<wxUint32>(local, local + 4), expectedAddresses);
}

TEST_F(NetworkInterfaces, NoQualifyingEntryGivesNothing)
{
    qbtest::Ip("link set lo up");
    wxUint32 addresses[3] = {1, 2, 3};
    // A null netmask buffer is accepted; the address slots are still zeroed up to the capacity.
    EXPECT_TRUE(GetNetworkInterfaces(addresses, 3, nullptr).empty());
    EXPECT_EQ(addresses[0] | addresses[1] | addresses[2], 0u);
    EXPECT_EQ(GetLocalIPv4Addresses(addresses, 3), 0u);
}

TEST_F(NetworkInterfaces, CapacityBoundsTheBuffersButNotTheCount)
{
    AddTwelve();

    wxUint32 addresses[10];
    wxUint32 netmasks[10];
    const wxArrayString names = GetNetworkInterfaces(addresses, 10, netmasks);
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[0], "q0");
    EXPECT_EQ(names[9], "q9");
    EXPECT_EQ(addresses[9], N("198.18.0.19"));

    wxUint32 guarded[11];
    guarded[10] = 0x5A5A5A5Au;
    // The count is the full twelve although only ten slots are written; the guard word after them
    // stays as it was.
    EXPECT_EQ(GetLocalIPv4Addresses(guarded, 10), 12u);
    EXPECT_EQ(guarded[0], N("198.18.0.10"));
    EXPECT_EQ(guarded[9], N("198.18.0.19"));
    EXPECT_EQ(guarded[10], 0x5A5A5A5Au) << "written past the capacity";

    // A capacity of zero only counts, with or without a buffer.
    EXPECT_EQ(GetLocalIPv4Addresses(nullptr, 0), 12u);
    wxUint32 untouched = 7;
    EXPECT_EQ(GetLocalIPv4Addresses(&untouched, 0), 12u);
    EXPECT_EQ(untouched, 7u);
}

TEST_F(NetworkInterfaces, NamesNeedTheAddressBuffer)
{
    qbtest::AddInterface("en0", {"198.18.0.5/24"});
    wxUint32 netmasks[2] = {9, 9};
    // With no address buffer no names are returned and the netmasks stay as they were.
    EXPECT_TRUE(GetNetworkInterfaces(nullptr, 2, netmasks).empty());
    EXPECT_EQ(netmasks[0], 9u) << "netmasks are only filled beside addresses";

    wxUint32 addresses[2];
    const wxArrayString names = GetNetworkInterfaces(addresses, 2, nullptr);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(addresses[0], N("198.18.0.5"));
}

TEST(IPv4Text, ToStringAndBack)
{
    struct Case
    {
        wxUint32 value;
        const char* text;
    };
    const Case cases[] = {
        {0xC0A80114u, "192.168.1.20"},
        {0u, "0.0.0.0"},
        {0xFFFFFFFFu, "255.255.255.255"},
        {0x0A000001u, "10.0.0.1"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IPv4ToString(c.value), c.text);
        EXPECT_EQ(StringToIPv4(c.text), c.value) << c.text;
    }
}

TEST(IPv4Text, PartsAreReadByTheirLeadingDigits)
{
    struct Case
    {
        const char* text;
        wxUint32 value;
    };
    // A part is read as a number from its leading digits and shifted into place; for "1.2.3.4.5"
    // the last part is "4.5", whose leading digits give 4.
    const Case cases[] = {
        {"10.0.0", 0x0A000000u}, // a missing part counts 0
        {"", 0u},
        {"a.b.c.d", 0u},            // no digits
        {"7.8x.9.10", 0x0708090Au}, // digits before the junk
        {"1.2.3.4.5", 0x01020304u}, // the rest after the third dot is read as one part
        {"1.2.3.300", 0x0102042Cu}, // no range check: 3 * 256 + 300
        {"256.0.0.1", 0x00000001u}, // kept to 32 bits
        {"1.2.3.99999999999999999999", 0x01020300u + 0xFFFFFFFFu}, // saturated, no overflow
    };
    // Worked: in the last case the last part saturates at 0xFFFFFFFF, and adding it to 0x01020300
    // wraps to 0x010202FF.
    for (const Case& c : cases)
        EXPECT_EQ(StringToIPv4(c.text), c.value) << c.text;
}
