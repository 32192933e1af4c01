// Comparison and block assignment of printer records.
#include "registry/device_info.h"
#include "registry/namespace.h"

namespace vornel::registry {

// Compares and refills printer records; neither function touches password or frame_mac, so a
// record keeps both when a block is assigned.
bool device_info::equals(const device_info& other) const {
    return id == other.id && ip == other.ip && mask == other.mask && gateway == other.gateway && mac == other.mac;
}

void device_info::assign(const parameter_block& block) {
    id = block.id;
    mac = block.mac;
    ip = block.ip;
    mask = block.mask;
    gateway = block.gateway;
    dhcp = block.dhcp;
}

}  // namespace vornel::registry
