// The journal as vornel-cli opens it: for the commands that change printers and the watch, and
// read-only for history and printers.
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

// The journal to read, read-only, so that a file that is wrong is described and never touched:
// nullptr with `status` unset when there is no file yet (nothing was kept); nullptr with `status`
// set to an exit status after saying why when it is off or cannot be read.
std::unique_ptr<sqlite_journal> open_journal_to_read(output_format format, std::optional<int>& status);

}  // namespace vornel::cli
