// What `set` and `passwd` share: the printer named on the command line, and the outcome of a
// run of one row, printed as a record or as one JSON object.
#pragma once

#include <optional>
#include <string>

#include "cli_options.h"
#include "provisioning/printer_name.h"
#include "namespace.h"

namespace vornel::cli {

// The name, or an exit status after saying what a name may be.
std::optional<printer_name> named_printer(const std::string& text, output_format format, int& status);

// Runs a one-row change to its end, journalled in `kept_in` when the run is, and reports it; the
// exit status. `undoes`: the journal entry an undo takes back, named in JSON as "undoes"; 0 for
// a change of its own.
int run_single(change_run& run, change_journal* kept_in, const search_options& options, std::int64_t undoes = 0);

}  // namespace vornel::cli
