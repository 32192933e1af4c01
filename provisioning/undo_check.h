// Whether a journalled change can be taken back now, judged without I/O against the printers a
// search listed: one check for vornel-cli undo (inside change_run) and the window's history.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "provisioning/entry_checks.h"
#include "provisioning/journal.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

// What an undo needs of a journal entry.
struct undo_entry {
    std::int64_t number = 0;
    journal_kind kind = journal_kind::parameters;
    journal_outcome outcome = journal_outcome::unknown;
    device_info before, asked;  // without passwords
};

enum class undo_refusal {
    password_change,  // the old password is never kept
    never_taken,      // refused or never sent: there is nothing to take back
    not_listed,       // no listed printer has the entry's asked MAC address
    several_listed,   // several do
    changed_since,    // the printer no longer shows what the entry asked
    entry,            // the before-values (or the password) fail the entry checks
    address_taken,    // another listed printer holds the address the printer would go back to
};

struct undo_problem {
    undo_refusal reason;
    // changed_since: what differs, from the entry's values to the printer's; entry: the failed
    // before-value as text (empty for the password); address_taken: the other printer's summary.
    std::string detail;
    std::optional<entry_problem> failed_check;  // reason entry
};

struct undo_plan {
    std::size_t printer = 0;  // among the listed printers
    device_info planned;      // its record once the before-values are back
    bool changes = true;      // false: it shows them already
    bool gateway_outside_subnet = false;
};

// The checks that need no printers: a password change, or a change never taken.
std::optional<undo_problem> undo_entry_problem(const undo_entry& entry);

// Those, then the printer found by the entry's asked MAC address among `listed`, which must
// show exactly the asked values; the before-values with `password` through the entry checks;
// and, unless `force`, no other listed printer on the address it goes back to.
std::variant<undo_plan, undo_problem> check_undo(const undo_entry& entry, const std::vector<const device_info*>& listed,
                                                 const std::wstring& password, bool force = false);

// Why the undo cannot go ahead, for the window, in the front end's words for the texts of messages.h.
std::wstring undo_problem_text(const undo_problem& problem, message_words words);
// The same for vornel-cli, naming the entry.
std::string undo_problem_message(const undo_problem& problem, std::int64_t entry);
// The refusal's kind in words ("changed since"), for a program that reads vornel-cli's JSON.
std::string undo_refusal_name(undo_refusal reason);

// Whether a discovery answer shows these settings (with DHCP on, the addresses are the network's).
bool shows_settings(const device_info& shown, const device_info& settings);

}  // namespace vornel::provisioning
