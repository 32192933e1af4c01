// Entries built from typed settings and the printer's record.
#include "typed_settings.h"

#include "protocol/text_forms.h"
#include "provisioning/messages.h"

// Picks each setting in the same order, typed text first, then the record, then a fixed value, and
// leaves the verdict on the filled entry to param_entry_error.
std::optional<entry_problem> check_settings(const typed_settings& typed, const device_info* record, param_entry& entry) {
    const auto wide = [](const std::string& text) { return ansi_to_wide(text); };
    if (typed.id) {
        // The ID is parsed here, so a bad one returns before the later fields are filled.
        const auto id = text_to_unsigned(wide(*typed.id));
        if (!id) return entry_problem{entry_field::id, messages::positive_integer};
        entry.new_id = *id;
    } else {
        entry.new_id = record ? static_cast<std::uint32_t>(record->id) : 1;
    }
    entry.ip_text = typed.ip ? wide(*typed.ip) : record ? ip_to_text(record->ip.data()) : L"10.0.0.1";
    entry.mask_text = typed.mask ? wide(*typed.mask) : record ? ip_to_text(record->mask.data()) : L"255.255.255.254";
    entry.gateway_text = typed.gateway ? wide(*typed.gateway) : record ? ip_to_text(record->gateway.data()) : L"10.0.0.1";
    entry.mac_text = typed.mac ? wide(*typed.mac) : record ? mac_to_text(record->mac.data()) : L"02-00-00-00-00-01";
    // Tests whether DHCP was typed, not its value, so a typed false overrides a record that has it
    // on.
    entry.use_dhcp = typed.dhcp ? *typed.dhcp : record ? record->dhcp : 1;
    return param_entry_error(entry);
}

