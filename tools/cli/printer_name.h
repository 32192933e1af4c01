// How a user names a printer on vornel-cli's command line: by IP address, MAC address or ID.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "registry/device_info.h"

struct printer_name {
    std::variant<ipv4_bytes, mac_bytes, std::int32_t> value;

    bool names(const device_info& device) const;
};

// An IP address (four decimal numbers), a MAC address (either separator, any case) or
// "id:N"; nothing for any other text.
std::optional<printer_name> parse_printer_name(const std::string& text);
