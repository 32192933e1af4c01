// The IPv4 address table from getifaddrs.
#include "net/interface_table.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <linux/if_packet.h>
#include <netinet/in.h>

#include <cstring>

#include "net/namespace.h"

namespace vornel::net {

namespace {

// 0 stands for a missing address or another family; an IPv4 address stays in network byte order.
std::uint32_t address_of(const sockaddr* a) {
    return a && a->sa_family == AF_INET ? reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr : 0;
}

}  // namespace

std::optional<std::vector<local_interface>> read_local_interfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    std::vector<local_interface> table;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        const std::uint32_t address = address_of(a->ifa_addr);
        // Drops the entries of other families, such as the AF_PACKET ones, along with 0.0.0.0.
        if (address == 0) continue;
        const std::uint32_t mask = address_of(a->ifa_netmask);
        table.push_back({address, if_nametoindex(a->ifa_name), mask, (address & mask) | ~mask, 65535,
                         (a->ifa_flags & IFF_LOOPBACK) != 0, (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING)});
    }
    freeifaddrs(list);
    return table;
}

std::optional<std::array<std::uint8_t, 6>> hardware_address(std::uint32_t index) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    std::optional<std::array<std::uint8_t, 6>> found;
    // Stops at the first match, and falls through to `freeifaddrs` so that the list is released
    // either way.
    for (const ifaddrs* a = list; a && !found; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        if (static_cast<std::uint32_t>(link->sll_ifindex) != index || link->sll_halen != 6) continue;
        std::memcpy(found.emplace().data(), link->sll_addr, 6);
    }
    freeifaddrs(list);
    return found;
}

}  // namespace vornel::net
