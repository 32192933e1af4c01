// The record of every change sent to a printer: the engine writes through this interface
// before a request goes out and once its outcome is known, and an adapter (journal/) keeps it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "registry/device_info.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

enum class journal_kind { parameters, password };

enum class journal_outcome {
    unknown,      // recorded, outcome never known (the program ended first, or the answer was lost)
    confirmed,    // the printer confirmed; no verification search followed
    verified,     // confirmed (or its confirmation lost) and a search shows the new values
    refused,      // the printer refused; the detail has its code
    unanswered,   // no answer, and no search shows the new values
    send_failed,  // the system could not send the request
};

inline constexpr std::array<journal_outcome, 6> journal_outcomes{
    journal_outcome::unknown, journal_outcome::confirmed,  journal_outcome::verified,
    journal_outcome::refused, journal_outcome::unanswered, journal_outcome::send_failed};
// "unknown", "confirmed", "verified", "refused", "unanswered", "send failed".
const char* outcome_name(journal_outcome outcome);
// How many changes the journal holds with each outcome, in the order of journal_outcomes.
using outcome_counts = std::array<std::int64_t, journal_outcomes.size()>;

// One change as the journal keeps it. Never a password: a password change is recorded as one,
// without its values.
struct journal_change {
    journal_kind kind = journal_kind::parameters;
    std::string program;       // "vornel-cli", "vornel", or what an Ansible module passes on
    device_info before;        // the printer as it answered the search (ID, IP, MAC, mask, gateway, DHCP)
    device_info asked;         // parameters: the values asked for; a password change: as before
    std::int64_t undo_of = 0;  // the entry this change takes back; 0 for none
};

// The outcome of a recorded change, once known; `detail` says more (a refusal's words).
struct journal_settlement {
    std::int64_t entry = 0;
    journal_outcome outcome = journal_outcome::unknown;
    std::string detail;
};

// Implemented by the journal adapter; called on the front end's thread. A run of thousands of
// changes is recorded and settled in a few calls, not one synced write each.
class change_journal {
public:
    // Records changes before they are sent, all of them or none: their entry numbers in the
    // changes' order, or why they could not be recorded (then none may be sent).
    virtual std::variant<std::vector<std::int64_t>, std::string> record(const std::vector<journal_change>& changes) = 0;
    // Keeps the outcomes, all of them or none; why not when they could not be kept (the entries
    // then stay "unknown", and the user must hear of it).
    virtual std::optional<std::string> settle(const std::vector<journal_settlement>& outcomes) = 0;

protected:
    ~change_journal() = default;
};

}  // namespace vornel::provisioning
