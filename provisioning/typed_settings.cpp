// Entries built from typed settings and the printer's record.
#include "provisioning/typed_settings.h"

#include "protocol/text_forms.h"
#include "provisioning/messages.h"
#include "provisioning/record_text.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

typed_settings settings_of(const device_info& record) {
    return {std::to_string(record.id), ip_text(record.ip),   ip_text(record.mask),
            ip_text(record.gateway),   mac_text(record.mac), record.dhcp != 0};
}

typed_settings settings_of(const param_entry& entry) {
    const auto typed = [](const std::wstring& text) { return wide_to_locale_exact(text).value_or(std::string()); };
    return {std::to_string(entry.new_id), typed(entry.ip_text),  typed(entry.mask_text),
            typed(entry.gateway_text),    typed(entry.mac_text), entry.use_dhcp != 0};
}

std::optional<entry_problem> check_settings(const typed_settings& typed, const device_info* record,
                                            param_entry& entry) {
    std::wstring id_text;
    const struct {
        entry_field field;
        const std::optional<std::string>& typed;
        std::wstring& text;
        std::wstring fallback;
        const wchar_t* unreadable;  // the field's own message: bytes that are no text fail its check
    } fields[] = {
        {entry_field::id, typed.id, id_text, L"", messages::positive_integer},
        {entry_field::ip, typed.ip, entry.ip_text, record ? ip_to_text(record->ip.data()) : L"10.0.0.1",
         messages::bad_ip},
        {entry_field::mask, typed.mask, entry.mask_text, record ? ip_to_text(record->mask.data()) : L"255.255.255.254",
         messages::bad_mask},
        {entry_field::gateway, typed.gateway, entry.gateway_text,
         record ? ip_to_text(record->gateway.data()) : L"10.0.0.1", messages::bad_gateway},
        {entry_field::mac, typed.mac, entry.mac_text, record ? mac_to_text(record->mac.data()) : L"02-00-00-00-00-01",
         messages::bad_mac},
    };
    for (const auto& f : fields) {
        if (!f.typed) {
            f.text = f.fallback;
            continue;
        }
        auto wide = locale_to_wide_exact(*f.typed);
        if (!wide) return entry_problem{f.field, f.unreadable};
        f.text = std::move(*wide);
    }
    if (typed.id) {
        const auto id = text_to_id_bits(id_text);
        if (!id) return entry_problem{entry_field::id, messages::positive_integer};
        entry.new_id = *id;
    } else {
        entry.new_id = record ? static_cast<std::uint32_t>(record->id) : 1;
    }
    entry.use_dhcp = typed.dhcp ? *typed.dhcp : record ? record->dhcp : 1;
    return param_entry_error(entry);
}

std::string typed_value(const typed_settings& typed, entry_field field) {
    const auto value = [](const std::optional<std::string>& text) { return text.value_or(std::string()); };
    switch (field) {
    case entry_field::id: return value(typed.id);
    case entry_field::ip: return value(typed.ip);
    case entry_field::mask: return value(typed.mask);
    case entry_field::gateway: return value(typed.gateway);
    case entry_field::mac: return value(typed.mac);
    case entry_field::password:
    case entry_field::new_password:
    case entry_field::confirm_password: return {};
    }
    return {};
}

}  // namespace vornel::provisioning
