// Running and reporting a change to one printer.
#include "single_printer.h"

#include "engine_driver.h"
#include "interruption.h"
#include "provisioning/excerpt.h"
#include "provisioning/record_text.h"
#include "report.h"
#include "namespace.h"

namespace vornel::cli {

// Parses the printer's name for the one-row commands, and below runs such a change and reports it.
// `status` is written only when the name is refused, so a caller reads it only when the result is
// empty.
std::optional<printer_name> named_printer(const std::string& text, output_format format, int& status) {
    auto name = parse_printer_name(text);
    if (!name)
        status = report_invalid(format, {"PRINTER", "printer", excerpt(text),
                                         "must be an IP address, a MAC address or id:N (id:1001 for the printer "
                                         "with ID 1001)",
                                         "", 0});
    return name;
}

int run_single(change_run& run, change_journal* kept_in, const search_options& options, std::int64_t undoes) {
    const output_format format = options.format();
    engine_driver driver(format != output_format::json);
    if (!driver.run(run, kept_in)) {
        // Said first, because end_by_signal then ends the process.
        report_interruption(run, caught_signal());
        end_by_signal(caught_signal());
    }
    const auto& printers = run.printers();
    report_search(printers, driver.drops());
    // A problem of the whole run is reported before the outcomes are read. The file name is empty
    // because the row came from the command line, not from a plan.
    if (const auto& problem = run.problem()) return report_run_problem(format, *problem, "");
    for (const std::string& warning : run.warnings()) note("warning: " + warning);
    const row_outcome outcome = run.outcomes().at(0);
    int status = as_planned(outcome.status) ? exit_done : exit_failed;
    // An ambiguous name counts as a usage error, so it replaces the exit_failed or exit_done
    // chosen above.
    if (outcome.status == outcome_status::ambiguous) status = exit_usage;
    // The journal report stands first in the condition so that it is made whatever the status. It
    // only turns success into failure: exit_usage stays exit_usage.
    if (report_journal_problem(run) && status == exit_done) status = exit_failed;
    if (format == output_format::json) {
        nlohmann::ordered_json out{{"status", status_name(outcome.status)},
                                   {"message", outcome_message(outcome)},
                                   {"printer", record_json(outcome.before)},
                                   {"conflicts", conflicts_json(find_conflicts(printers), printers)},
                                   {"dropped", driver.drops()}};
        out["result"] = record_json(outcome.result);
        // Entry number 0 means that none was kept, and is printed as null.
        out["journal_entry"] =
            outcome.journal_entry ? nlohmann::ordered_json(outcome.journal_entry) : nlohmann::ordered_json();
        if (undoes) out["undoes"] = undoes;
        print_json(out);
        return finish_output(status, run_done(run));
    }
    // Needs at least one attempt, so a run that sent nothing does not claim a write.
    if (outcome.attempts && outcome.before && outcome.asked)
        note("wrote to " + ip_text(outcome.before->ip) + ": " + record_summary(*outcome.asked));
    std::string message = outcome.status == outcome_status::unchanged ? "nothing to change" : outcome_message(outcome);
    if (outcome.status == outcome_status::would_change) message = "would change (nothing sent): " + message;
    // Listed only for a handful: with 10 printers each gets a line, with 11 the message stays
    // short.
    if (outcome.status == outcome_status::not_found && !printers.empty() && printers.size() <= 10) {
        message.append("; the printers that answered:");
        for (const device_info& d : printers) message.append("\n    ").append(record_summary(d));
    }
    if (!message.empty()) note(message);
    // Shows the record after the change if there is one, else the one found before it; without
    // either record no row is printed.
    if (outcome.before) print_rows(format, record_columns, {record_fields(outcome.result.value_or(*outcome.before))});
    return finish_output(status, run_done(run));
}

}  // namespace vornel::cli
