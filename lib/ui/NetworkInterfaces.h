// IPv4 interfaces of this computer, read from the operating system's interface list, and the
// dotted form of IPv4 addresses. Used by the network-interface dialog.
#pragma once

#include <cstddef>
#include <wx/arrstr.h>
#include <wx/defs.h>
#include <wx/string.h>

// Counts the entries of the interface list that are up, IPv4 and not 127.0.0.1, and stores the
// first `capacity` of their addresses (network order) into `addresses` after zero-filling it.
// The count covers every such entry, also those beyond the capacity; 0 when the list cannot be read.
size_t GetLocalIPv4Addresses(wxUint32* addresses, size_t capacity);

// The names of the first `capacity` entries that qualify as for GetLocalIPv4Addresses, with their
// addresses and netmasks (network order, netmask 0 when there is none) at the same index. Nothing
// is listed without an addresses buffer; the netmasks buffer may be null.
wxArrayString GetNetworkInterfaces(wxUint32* addresses, size_t capacity, wxUint32* netmasks);

// Host-order value to "a.b.c.d", most significant byte first.
wxString IPv4ToString(wxUint32 address);

// "a.b.c.d" to a host-order value. Each part is read by its leading digits like atoi; a part
// without digits, or a missing one, counts 0; the sum is kept to 32 bits.
wxUint32 StringToIPv4(const wxString& text);
