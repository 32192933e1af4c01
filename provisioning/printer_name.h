// How a user names one printer: by IP address, MAC address or ID.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "registry/device_info.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

struct printer_name {
    std::variant<ipv4_bytes, mac_bytes, std::int32_t> value;

    bool names(const device_info& device) const;
};

// An IP address (four decimal numbers), a MAC address (either separator, any case) or
// "id:N" with N as the list shows it (signed) or as the parameter dialog does (unsigned);
// nothing for any other text, or for text that is not valid in the locale's codeset.
std::optional<printer_name> parse_printer_name(const std::string& text);
// The one text for a name, whatever form it was typed in: "10.77.0.101",
// "00-1A-2B-3C-4D-01", "id:1001" (the ID signed, as the list shows it).
std::string printer_name_text(const printer_name& name);

}  // namespace vornel::provisioning
