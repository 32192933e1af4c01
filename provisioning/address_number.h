// An IPv4 address as one number, for subnet arithmetic: its first byte the highest.
#pragma once

#include <cstdint>

#include "protocol/wire.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

inline std::uint32_t host_order(const ipv4_bytes& a) {
    return std::uint32_t{a[0]} << 24 | std::uint32_t{a[1]} << 16 | std::uint32_t{a[2]} << 8 | a[3];
}

inline ipv4_bytes address_of(std::uint32_t host) {
    return {static_cast<std::uint8_t>(host >> 24), static_cast<std::uint8_t>(host >> 16),
            static_cast<std::uint8_t>(host >> 8), static_cast<std::uint8_t>(host)};
}

}  // namespace vornel::provisioning
