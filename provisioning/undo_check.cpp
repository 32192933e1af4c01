// The undo check: entry, listed printers and password in; the planned change or why not out.
#include "provisioning/undo_check.h"

#include "protocol/text_forms.h"
#include "provisioning/messages.h"
#include "provisioning/record_text.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

namespace {

// The before-value a failed check concerns, as the entry records it.
std::string value_text(const device_info& before, entry_field field) {
    const auto fields = record_fields(before);  // id, ip, mac, mask, gateway, dhcp
    switch (field) {
    case entry_field::id: return fields[0];
    case entry_field::ip: return fields[1];
    case entry_field::mac: return fields[2];
    case entry_field::mask: return fields[3];
    case entry_field::gateway: return fields[4];
    case entry_field::password:
    case entry_field::new_password:
    case entry_field::confirm_password: break;
    }
    return {};
}

}  // namespace

bool shows_settings(const device_info& shown, const device_info& settings) {
    if (settings.dhcp) return shown.id == settings.id && shown.mac == settings.mac && shown.dhcp != 0;
    // The flag is compared separately because equals leaves it out.
    return shown.equals(settings) && shown.dhcp == settings.dhcp;
}

std::optional<undo_problem> undo_entry_problem(const undo_entry& entry) {
    if (entry.kind == journal_kind::password) return undo_problem{undo_refusal::password_change, "", {}};
    // An unknown outcome is let through: check_undo then decides by whether the printer shows the
    // asked values.
    if (entry.outcome == journal_outcome::refused || entry.outcome == journal_outcome::send_failed)
        return undo_problem{undo_refusal::never_taken, outcome_name(entry.outcome), {}};
    return std::nullopt;
}

std::variant<undo_plan, undo_problem> check_undo(const undo_entry& entry, const std::vector<const device_info*>& listed,
                                                 const std::wstring& password, bool force) {
    if (auto problem = undo_entry_problem(entry)) return *problem;
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (listed[i]->mac != entry.asked.mac) continue;
        if (found) return undo_problem{undo_refusal::several_listed, mac_text(entry.asked.mac), {}};
        found = i;
    }
    if (!found) return undo_problem{undo_refusal::not_listed, mac_text(entry.asked.mac), {}};
    const device_info& current = *listed[*found];
    if (!shows_settings(current, entry.asked))
        return undo_problem{undo_refusal::changed_since, differences(entry.asked, current), {}};
    const device_info& back = entry.before;
    const param_entry typed{static_cast<std::uint32_t>(back.id),
                            ip_to_text(back.ip.data()),
                            ip_to_text(back.mask.data()),
                            ip_to_text(back.gateway.data()),
                            mac_to_text(back.mac.data()),
                            password,
                            back.dhcp};
    if (auto failed = param_entry_error(typed))
        return undo_problem{undo_refusal::entry, value_text(back, failed->field), std::move(failed)};
    undo_plan plan{*found, planned_record(typed, current), params_changed(typed, current),
                   gateway_outside_subnet(typed)};
    if (force || plan.planned.ip == current.ip) return plan;
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (i != *found && listed[i]->ip == plan.planned.ip)
            return undo_problem{undo_refusal::address_taken, record_summary(*listed[i]), {}};
    return plan;
}

std::wstring undo_problem_text(const undo_problem& problem, message_words words) {
    const std::wstring detail(problem.detail.begin(), problem.detail.end());  // addresses and numbers: ASCII
    switch (problem.reason) {
    case undo_refusal::password_change: return words(messages::undo_password_change);
    case undo_refusal::never_taken: return words(messages::undo_never_taken);
    case undo_refusal::not_listed: return words(messages::undo_not_listed) + L"\r\n" + detail;
    case undo_refusal::several_listed: return words(messages::undo_several_listed) + L"\r\n" + detail;
    case undo_refusal::changed_since: return words(messages::undo_changed_since) + L"\r\n" + detail;
    // failed_check is dereferenced without a test, so whoever builds a problem with reason `entry`
    // must fill it, as check_undo does.
    case undo_refusal::entry: return words(problem.failed_check->message.c_str());
    case undo_refusal::address_taken: return words(messages::undo_address_taken) + L"\r\n" + detail;
    }
    return {};
}

std::string undo_problem_message(const undo_problem& problem, std::int64_t entry) {
    const std::string which = "entry " + std::to_string(entry);
    switch (problem.reason) {
    case undo_refusal::password_change:
        return which +
               " changed a password: a password change cannot be undone (the old password is never kept); "
               "change it again instead";
    case undo_refusal::never_taken: return which + " was " + problem.detail + ": the printer never took it";
    case undo_refusal::not_listed: return "no printer " + problem.detail + " answered; nothing was sent";
    case undo_refusal::several_listed:
        return "several printers answer with MAC address " + problem.detail + "; nothing was sent";
    case undo_refusal::changed_since:
        return "the printer changed since: it shows " + problem.detail +
               " (from what the entry left); nothing was sent";
    case undo_refusal::entry: return wide_to_utf8(problem.failed_check->message);
    case undo_refusal::address_taken:
        return "the IP address it would go back to is another printer's (" + problem.detail + ")";
    }
    return {};
}

std::string undo_refusal_name(undo_refusal reason) {
    switch (reason) {
    case undo_refusal::password_change: return "password change";
    case undo_refusal::never_taken: return "never taken";
    case undo_refusal::not_listed: return "not listed";
    case undo_refusal::several_listed: return "several listed";
    case undo_refusal::changed_since: return "changed since";
    case undo_refusal::entry: return "entry";
    case undo_refusal::address_taken: return "address taken";
    }
    return {};
}

}  // namespace vornel::provisioning
