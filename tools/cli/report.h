// What vornel-cli says on standard error beside its output: a search's conflicts and drops,
// what was sent when a signal cut a run short, and refused input.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "output.h"
#include "password_input.h"
#include "provisioning/change_run.h"
#include "provisioning/entry_checks.h"
#include "namespace.h"

namespace vornel::cli {

// The conflicts (one line each) and the drops with the hint that helps.
void report_search(const std::vector<device_info>& printers, std::uint64_t dropped);
// After a signal stopped the run: which printers were sent what, what came of it, and how
// many rows ended how ("not sent" among them).
void report_interruption(const change_run& run, int signal);
// Says that the journal could not keep the outcomes, if so; true then (the exit status is 1).
bool report_journal_problem(const change_run& run);
// How many printers ended in each status, by the status's name.
std::map<std::string, int> status_counts(const std::vector<row_outcome>& outcomes);
// "2 changed, 1 not found".
std::string counts_text(const std::map<std::string, int>& counts);
// What a run did, for the message when its output cannot be written: "the change was sent to
// 1 printer: changed", "nothing was sent: 1 unchanged".
std::string run_done(const change_run& run);

// The entry checks' problem as refused input; `where` names the option or plan cell.
int report_entry_problem(output_format format, const entry_problem& problem, const std::string& where,
                         const std::string& value, int line = 0);
// A problem the run found once the printers answered.
int report_run_problem(output_format format, const run_problem& problem, const std::string& file);
// Why an entry cannot be undone: `message`, and in JSON the refusal's kind and its detail too
// (a printer's summary, what differs), so that a program need not read the words.
int report_undo_refusal(output_format format, const undo_problem& problem, const std::string& message);
// A password whose bytes are not text in the locale's character set: refused, never replaced.
std::optional<int> refuse_unencodable(output_format format, const typed_password& password, entry_field field);

}  // namespace vornel::cli
