// The IPv4 address table from getifaddrs.
#include "platform/iphlpapi.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <vector>

namespace {

// An absent address or one of another family gives 0; an interface may come without a netmask. The
// value stays in network byte order.
DWORD address_of(const sockaddr* a) {
    return a && a->sa_family == AF_INET ? reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr : 0;
}

}  // namespace

DWORD GetIpAddrTable(MIB_IPADDRTABLE* pIpAddrTable, DWORD* pdwSize, BOOL) {
    if (!pdwSize) return ERROR_INVALID_PARAMETER;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return ERROR_INVALID_PARAMETER;
    std::vector<MIB_IPADDRROW> rows;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        // The list also holds entries without an address and ones of other families. An interface
        // with two IPv4 addresses appears twice and gets two rows.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        MIB_IPADDRROW row{};
        row.dwAddr = address_of(a->ifa_addr);
        row.dwIndex = if_nametoindex(a->ifa_name);
        row.dwMask = address_of(a->ifa_netmask);
        row.dwBCastAddr = 1;  // the low bit of the broadcast address, as the platform reports it
        row.dwReasmSize = 65535;
        rows.push_back(row);
    }
    freeifaddrs(list);
    // With four-byte DWORDs a row takes 24 bytes, so two addresses need 4 + 2 * 24 = 52.
    const DWORD needed = static_cast<DWORD>(sizeof(DWORD) + rows.size() * sizeof(MIB_IPADDRROW));
    // A null table is the way to ask for the size. Addresses can be added between two calls, so a
    // caller must be ready for this answer again.
    if (!pIpAddrTable || *pdwSize < needed) {
        *pdwSize = needed;
        return ERROR_INSUFFICIENT_BUFFER;
    }
    pIpAddrTable->dwNumEntries = static_cast<DWORD>(rows.size());
    MIB_IPADDRROW* out = pIpAddrTable->table;  // the rows run on past the declared one
    std::copy(rows.begin(), rows.end(), out);
    return NO_ERROR;
}
