// Reading a printer's name with the same strict forms as the entry checks.
#include "printer_name.h"

#include "protocol/text_forms.h"

bool printer_name::names(const device_info& device) const {
    if (const auto* ip = std::get_if<ipv4_bytes>(&value)) return device.ip == *ip;
    if (const auto* mac = std::get_if<mac_bytes>(&value)) return device.mac == *mac;
    return device.id == std::get<std::int32_t>(value);
}

std::optional<printer_name> parse_printer_name(const std::string& text) {
    const std::wstring wide = ansi_to_wide(text);
    if (text.rfind("id:", 0) == 0) {
        // The ID as the list shows it, or as the parameter dialog does (unsigned).
        const std::string number = text.substr(3);
        const bool negative = !number.empty() && number[0] == '-';
        const auto magnitude = text_to_unsigned(ansi_to_wide(negative ? number.substr(1) : number));
        if (!magnitude || (negative && *magnitude > 0x80000000u)) return std::nullopt;
        const std::uint32_t bits = negative ? 0u - *magnitude : *magnitude;
        return printer_name{static_cast<std::int32_t>(bits)};
    }
    if (const auto ip = typed_text_to_ip(wide)) return printer_name{*ip};
    if (const auto mac = typed_text_to_mac(wide)) return printer_name{*mac};
    return std::nullopt;
}
