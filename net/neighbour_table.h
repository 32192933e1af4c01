// The kernel's IPv4 neighbour table: which on-link addresses answered ARP, and with what MAC.
// Needs no raw socket: a datagram makes the kernel ask, rtnetlink tells what it heard.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/wire.h"
#include "net/namespace.h"

namespace vornel::net {

struct neighbour_entry {
    ipv4_bytes address;
    mac_bytes mac;
    std::uint32_t interface_index;
};

// The kernel's IPv4 neighbours that have a link-layer address (answered ARP), read through
// rtnetlink (RTM_GETNEIGH dump); nothing when the table cannot be read.
std::optional<std::vector<neighbour_entry>> read_neighbours();

// Makes the kernel resolve `address` (a UDP datagram of no bytes to its discard port 9, sent from an
// unbound socket; for an on-link address the kernel first asks by ARP). False when the system refused to send.
bool nudge_neighbour(const ipv4_bytes& address);

}  // namespace vornel::net
