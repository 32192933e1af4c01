// The record of every change sent to a printer: the engine writes through this interface
// before a request goes out and once its outcome is known, and an adapter (journal/) keeps it.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "registry/device_info.h"

enum class journal_kind { parameters, password };

enum class journal_outcome {
    unknown,      // recorded, outcome never known (the program ended first, or the answer was lost)
    confirmed,    // the printer confirmed; no verification search followed
    verified,     // confirmed (or its confirmation lost) and a search shows the new values
    refused,      // the printer refused; the detail has its code
    unanswered,   // no answer, and no search shows the new values
    send_failed,  // the system could not send the request
};

// "unknown", "confirmed", "verified", "refused", "unanswered", "send failed".
const char* outcome_name(journal_outcome outcome);

// One change as the journal keeps it. Never a password: a password change is recorded as one,
// without its values.
struct journal_change {
    journal_kind kind = journal_kind::parameters;
    std::string program;     // "vornel-cli", "vornel", or what an Ansible module passes on
    device_info before;      // the printer as it answered the search (ID, IP, MAC, mask, gateway, DHCP)
    device_info asked;       // parameters: the values asked for; a password change: as before
    std::int64_t undo_of = 0;  // the entry this change takes back; 0 for none
};

// Implemented by the journal adapter; called on the front end's thread.
class journal {
public:
    // Records a change before it is sent: its entry number, or why it could not be recorded
    // (then the change must not be sent).
    virtual std::variant<std::int64_t, std::string> record(const journal_change& change) = 0;
    // The outcome of a recorded change, once known; `detail` says more (a refusal's words).
    virtual void settle(std::int64_t entry, journal_outcome outcome, const std::string& detail) = 0;

protected:
    ~journal() = default;
};
