// The journal as vornel-cli opens it: for the commands that change printers, and for history.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "journal/sqlite_journal.h"
#include "output.h"
#include "namespace.h"

namespace vornel::cli {

// The journal to record changes in: nullptr with `status` unset when it is off
// (VORNEL_JOURNAL=off); nullptr with `status` set to an exit status after saying why it
// cannot be opened, since a change that cannot be recorded must not be sent.
std::unique_ptr<sqlite_journal> open_journal_for_changes(output_format format, std::optional<int>& status);

}  // namespace vornel::cli
