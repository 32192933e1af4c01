// The record of one printer, as the registry keeps it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/wire.h"
#include "registry/namespace.h"

namespace vornel::registry {

struct device_info {
    std::int32_t id = 0;
    ipv4_bytes ip{};
    ipv4_bytes mask{};
    ipv4_bytes gateway{};
    mac_bytes mac{};
    std::uint8_t dhcp = 0;
    // The Ethernet source of the frame its answer came in, where frames are seen (layer 2): the
    // device that really answered, which a write by frame goes to.
    std::optional<mac_bytes> frame_mac = {};

    // Its answer came from another device than the MAC address it claims: a clone or an impostor.
    bool claims_other_mac() const { return frame_mac && *frame_mac != mac; }

    // Same ID, addresses and MAC address; the DHCP flag does not count.
    bool equals(const device_info& other) const;
    // Takes ID, MAC address, addresses and DHCP flag from a parameter block.
    void assign(const parameter_block& block);
};

}  // namespace vornel::registry
