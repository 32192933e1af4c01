// What became of a change to one printer, in the words every front end uses.
#pragma once

#include <optional>
#include <string>

#include "registry/device_info.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

enum class outcome_status {
    changed,       // confirmed and verified (or verification not asked for / not possible)
    unchanged,     // the printer already had the settings: nothing sent
    would_change,  // a dry run: nothing sent
    refused,       // the printer answered with a refusal
    not_answered,  // no confirmation, and no search shows the new settings
    not_found,     // no printer answered to the name
    not_verified,  // confirmed, but a search shows other values or a second device with its MAC
    ambiguous,     // several printers answer to the name: nothing sent to them
    send_failed,   // the system could not send the request
    not_sent,      // interrupted before it was sent
};

// "changed", "would change", "not found", ...
const char* status_name(outcome_status status);
// Whether the printer ended as the user asked (or would, in a dry run).
bool as_planned(outcome_status status);

struct row_outcome {
    outcome_status status = outcome_status::not_found;
    std::string message;  // English (a refusal: the window's words, two lines); empty when nothing needs saying
    std::optional<device_info> before;  // as the printer answered the search
    std::optional<device_info> result;  // what it has (or would have) afterwards
    std::optional<device_info> asked;   // a parameter change: the record that was sent
    unsigned attempts = 0;              // requests sent
    std::int64_t journal_entry = 0;     // the change's entry in the journal; 0 for none
    std::uint8_t refusal = 0;           // refused: the printer's status code, for the message in other words
};

}  // namespace vornel::provisioning
