// The local IPv4 interfaces, read from the system.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/namespace.h"

namespace vornel::net {

// One local IPv4 address; addresses in network byte order.
struct local_interface {
    std::uint32_t address;
    std::uint32_t index;
    std::uint32_t mask;
    std::uint32_t broadcast_address;  // (address AND mask) OR (NOT mask)
    std::uint32_t reassembly_size;
    bool loopback = false;  // no printer answers there from another machine
    bool linked = true;     // up, with a carrier: what is sent there can leave
};

// Appends one record per local IPv4 address other than 0.0.0.0, in the system's order;
// nothing when the system cannot list them.
std::optional<std::vector<local_interface>> read_local_interfaces();

// The 6-byte hardware address of the interface with that index; nothing for one without
// (loopback has six zeros), or when the system cannot list them.
std::optional<std::array<std::uint8_t, 6>> hardware_address(std::uint32_t index);

}  // namespace vornel::net
