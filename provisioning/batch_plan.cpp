// Consecutive addresses and IDs for a batch of printers, checked like the parameter dialog's entries.
#include "provisioning/batch_plan.h"

#include <algorithm>
#include <unordered_set>

#include "protocol/text_forms.h"
#include "provisioning/address_number.h"
#include "provisioning/conflicts.h"
#include "provisioning/messages.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

namespace {

// The last address a plan may hand out: its subnet's last host with DHCP off (the entry checks
// made the mask contiguous), else the last address below the limited broadcast.
std::uint32_t last_address(std::uint32_t start, std::uint32_t mask, bool fixed) {
    if (!fixed) return 0xFFFFFFFEu;
    const std::uint32_t broadcast = (start & mask) | ~mask;
    return ~mask > 1 ? broadcast - 1 : broadcast;  // /31 and /32 have no broadcast address
}

// Flags the rows whose planned address or ID another printer would share once the plan is done.
void flag_conflicts(const std::vector<const device_info*>& listed, std::vector<batch_row>& rows) {
    std::vector<conflict_keys> after;
    after.reserve(listed.size());
    for (const device_info* printer : listed) after.push_back(conflict_keys_of(*printer));
    for (const batch_row& row : rows) after[row.printer] = conflict_keys_of(row.after);
    const std::vector<std::uint8_t> shared = shared_fields(after);
    for (batch_row& row : rows) {
        row.ip_conflict = shares(shared[row.printer], conflict_field::ip);
        row.id_conflict = shares(shared[row.printer], conflict_field::id);
    }
}

}  // namespace

bool batch_plan::any_conflict() const {
    return std::any_of(rows.begin(), rows.end(), [](const batch_row& r) { return r.ip_conflict || r.id_conflict; });
}

batch_plan plan_batch(const std::vector<const device_info*>& listed, const std::vector<std::size_t>& selected,
                      const batch_settings& settings) {
    const bool fixed = settings.use_dhcp == 0;
    const bool new_addresses = fixed || !settings.start_ip_text.empty();
    if (new_addresses) {
        if (auto problem = address_entry_error(settings.start_ip_text, settings.mask_text, settings.gateway_text,
                                               settings.use_dhcp))
            return {problem, {}};
    }
    std::optional<std::uint32_t> start_id;
    if (!settings.start_id_text.empty()) {
        start_id = text_to_unsigned(settings.start_id_text);
        if (!start_id) return {entry_problem{entry_field::id, messages::positive_integer}, {}};
        if (*start_id == 0) return {entry_problem{entry_field::id, messages::id_zero}, {}};
        if (!selected.empty() && selected.size() - 1 > 0xFFFFFFFFu - *start_id)
            return {entry_problem{entry_field::id, messages::batch_out_of_ids}, {}};
    }

    const ipv4_bytes mask = typed_text_to_ip(settings.mask_text).value_or(ipv4_bytes{});
    const ipv4_bytes gateway = typed_text_to_ip(settings.gateway_text).value_or(ipv4_bytes{});
    std::unordered_multiset<std::uint32_t> held;
    for (const device_info* printer : listed) held.insert(host_order(printer->ip));

    batch_plan plan;
    std::uint64_t next = 0, last = 0;
    if (new_addresses) {
        next = host_order(*typed_text_to_ip(settings.start_ip_text));
        last = last_address(static_cast<std::uint32_t>(next), host_order(mask), fixed);
    }
    for (std::size_t k = 0; k < selected.size(); ++k) {
        batch_row row;
        row.printer = selected[k];
        row.before = *listed[row.printer];
        row.after = row.before;
        if (new_addresses) {
            const std::uint32_t own = host_order(row.before.ip);
            // Another printer's address is passed over; the printer's own is its to keep.
            while (next <= last && held.count(static_cast<std::uint32_t>(next)) > (next == own ? 1u : 0u)) ++next;
            if (next > last) return {entry_problem{entry_field::ip, messages::batch_out_of_addresses}, {}};
            row.after.ip = address_of(static_cast<std::uint32_t>(next++));
        }
        row.after.mask = mask;
        row.after.gateway = gateway;
        row.after.dhcp = static_cast<std::uint8_t>(settings.use_dhcp);
        if (start_id) row.after.id = static_cast<std::int32_t>(*start_id + static_cast<std::uint32_t>(k));
        // Each planned address must pass the checks a single change would, in its own subnet.
        if (auto problem = address_entry_error(ip_to_text(row.after.ip.data()), settings.mask_text,
                                               settings.gateway_text, settings.use_dhcp))
            return {problem, {}};
        plan.rows.push_back(row);
    }
    flag_conflicts(listed, plan.rows);
    return plan;
}

}  // namespace vornel::provisioning
