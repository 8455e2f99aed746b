#include "NetworkInterfaces.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cwchar>
#include <functional>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace
{
wxUint32 NetworkOrderOf(const sockaddr* address)
{
    // The cast to sockaddr_in holds because Qualifies has already checked for AF_INET. A missing
    // sockaddr, such as an absent netmask, reads as 0.
    return address ? reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr : 0;
}

bool Qualifies(const ifaddrs& entry)
{
    return (entry.ifa_flags & IFF_UP) && entry.ifa_addr && entry.ifa_addr->sa_family == AF_INET &&
           NetworkOrderOf(entry.ifa_addr) != htonl(INADDR_LOOPBACK);
}

// Calls `visit` for each qualifying entry in the order of the system's list; false when the list
// cannot be read.
bool VisitIPv4Entries(const std::function<void(const ifaddrs&)>& visit)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next)
        if (Qualifies(*entry))
            visit(*entry);
    freeifaddrs(list);
    return true;
}

void ZeroFill(wxUint32* buffer, size_t capacity)
{
    if (buffer)
        std::fill(buffer, buffer + capacity, 0);
}
} // namespace

size_t GetLocalIPv4Addresses(wxUint32* addresses, size_t capacity)
{
    ZeroFill(addresses, capacity);
    size_t count = 0;
    const bool read = VisitIPv4Entries(
        [&](const ifaddrs& entry)
        {
            // Counting goes on past the capacity, so the result can exceed the number of addresses
            // stored.
            if (addresses && count < capacity)
                addresses[count] = NetworkOrderOf(entry.ifa_addr);
            ++count;
        });
    return read ? count : 0;
}

wxArrayString GetNetworkInterfaces(wxUint32* addresses, size_t capacity, wxUint32* netmasks)
{
    wxArrayString names;
    if (!addresses)
        return names;
    ZeroFill(addresses, capacity);
    ZeroFill(netmasks, capacity);
    const bool read = VisitIPv4Entries(
        [&](const ifaddrs& entry)
        {
            const size_t index = names.size();
            // The index equals the number of names stored so far, so the three buffers and the
            // names stay aligned. Once capacity is reached, later entries are dropped.
            if (index >= capacity)
                return;
            addresses[index] = NetworkOrderOf(entry.ifa_addr);
            if (netmasks)
                netmasks[index] = NetworkOrderOf(entry.ifa_netmask);
            names.Add(wxString(entry.ifa_name, wxConvLocal));
        });
    // If the list cannot be read, the names come back empty and the buffers stay zero-filled.
    return read ? names : wxArrayString();
}

wxString IPv4ToString(wxUint32 address)
{
    return wxString::Format("%d.%d.%d.%d", int(address >> 24), int((address >> 16) & 0xFF),
                            int((address >> 8) & 0xFF), int(address & 0xFF));
}

wxUint32 StringToIPv4(const wxString& text)
{
    // Like atoi, but saturating instead of undefined on overlong digit runs.
    const auto leadingNumber = [](const wxString& part)
    { return static_cast<wxUint32>(std::wcstol(part.wc_str(), nullptr, 10)); };
    wxUint32 value = 0;
    wxString rest = text;
    for (int i = 0; i < 4; ++i)
    {
        wxString after;
        const wxString part = i < 3 ? rest.BeforeFirst('.', &after) : rest;
        value = value * 256 + leadingNumber(part);
        rest = after;
    }
    return value;
}
