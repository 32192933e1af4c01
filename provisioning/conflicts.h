// Printers that share what should be theirs alone: an IP address, a MAC address or an ID.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "registry/device_info.h"

struct conflict {
    std::string field;  // "ip", "mac" or "id"
    std::string value;  // as it is shown: dotted, dashed, decimal
    std::vector<std::size_t> printers;  // indices into the list given, in its order
};

// Every value two or more of the printers share, by field (ip, mac, id) and value.
std::vector<conflict> find_conflicts(const std::vector<device_info>& printers);
