// Reading a printer's name with the same strict forms as the entry checks.
#include "provisioning/printer_name.h"

#include "protocol/text_forms.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

// Reads a name as an IP address, MAC address or ID, matches it against a device and writes it back
// as text. The type held in the variant picks the field compared.
bool printer_name::names(const device_info& device) const {
    if (const auto* ip = std::get_if<ipv4_bytes>(&value)) return device.ip == *ip;
    if (const auto* mac = std::get_if<mac_bytes>(&value)) return device.mac == *mac;
    return device.id == std::get<std::int32_t>(value);
}

std::optional<printer_name> parse_printer_name(const std::string& text) {
    const auto wide = locale_to_wide_exact(text);
    if (!wide) return std::nullopt;
    if (wide->rfind(L"id:", 0) == 0) {
        const auto bits = text_to_id_bits(wide->substr(3));
        if (!bits) return std::nullopt;
        return printer_name{static_cast<std::int32_t>(*bits)};
    }
    if (const auto ip = typed_text_to_ip(*wide)) return printer_name{*ip};
    if (const auto mac = typed_text_to_mac(*wide)) return printer_name{*mac};
    return std::nullopt;
}

std::string printer_name_text(const printer_name& name) {
    if (const auto* ip = std::get_if<ipv4_bytes>(&name.value)) return wide_to_utf8(ip_to_text(ip->data()));
    if (const auto* mac = std::get_if<mac_bytes>(&name.value)) return wide_to_utf8(mac_to_text(mac->data()));
    // The prefix is written back so that the text has the form parse_printer_name expects for an
    // ID.
    return "id:" + std::to_string(std::get<std::int32_t>(name.value));
}

}  // namespace vornel::provisioning
