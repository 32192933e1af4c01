// Entries built from typed settings and the printer's record.
#include "typed_settings.h"

#include "core/text_forms.h"

std::wstring check_settings(const typed_settings& typed, const device_info* record, param_entry& entry) {
    const auto wide = [](const std::string& text) { return ansi_to_wide(text); };
    if (typed.id) {
        const auto id = text_to_unsigned(wide(*typed.id));
        if (!id) return positive_integer_prompt;
        entry.new_id = *id;
    } else {
        entry.new_id = record ? static_cast<std::uint32_t>(record->id) : 1;
    }
    entry.ip_text = typed.ip ? wide(*typed.ip) : record ? ip_to_text(record->ip.data()) : L"10.0.0.1";
    entry.mask_text = typed.mask ? wide(*typed.mask) : record ? ip_to_text(record->mask.data()) : L"255.255.255.254";
    entry.gateway_text = typed.gateway ? wide(*typed.gateway) : record ? ip_to_text(record->gateway.data()) : L"10.0.0.1";
    entry.mac_text = typed.mac ? wide(*typed.mac) : record ? mac_to_text(record->mac.data()) : L"02-00-00-00-00-01";
    entry.use_dhcp = typed.dhcp ? *typed.dhcp : record ? record->dhcp : 1;
    return param_entry_error(entry);
}

device_info planned_record(const param_entry& entry, const device_info& current) {
    device_info planned = current;
    planned.id = static_cast<std::int32_t>(entry.new_id);
    planned.ip = *typed_text_to_ip(entry.ip_text);
    planned.mask = *typed_text_to_ip(entry.mask_text);
    planned.gateway = *typed_text_to_ip(entry.gateway_text);
    planned.mac = *typed_text_to_mac(entry.mac_text);
    planned.dhcp = static_cast<std::uint8_t>(entry.use_dhcp);
    planned.password.clear();
    return planned;
}

const char* setting_of_message(const std::wstring& message) {
    if (message == positive_integer_prompt || message == L"ID不能为0!") return "id";
    if (message == L"IP地址不合法!") return "ip";
    if (message == L"子网掩码不合法!") return "mask";
    if (message == L"网关地址不合法!") return "gateway";
    if (message == L"MAC地址不合法!") return "mac";
    return "password";
}
