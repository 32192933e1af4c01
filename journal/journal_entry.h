// A recorded change as the journal gives it back, for those who show the history without
// opening the database themselves.
#pragma once

#include <cstdint>
#include <string>

#include "provisioning/journal.h"
#include "registry/device_info.h"
#include "journal/namespace.h"

namespace vornel::journal {

// One recorded change as the journal gives it back. Never a password.
struct journal_entry {
    std::int64_t number = 0;
    std::string time;  // UTC, ISO 8601 with seconds: "2026-12-16T10:27:21Z"
    std::string user, host, program;
    journal_kind kind = journal_kind::parameters;
    device_info before, asked;  // their passwords empty
    journal_outcome outcome = journal_outcome::unknown;
    std::string detail;
    std::int64_t undo_of = 0;  // 0 for none
};

}  // namespace vornel::journal
