// `vornel-cli undo ENTRY | --last`: a journalled change taken back through the engine's undo
// check: every check of `set`, and the printer must still show exactly what the entry left.
#include <algorithm>
#include <memory>

#include "commands.h"
#include "interruption.h"
#include "journal_access.h"
#include "password_input.h"
#include "provisioning/record_text.h"
#include "provisioning/undo_check.h"
#include "report.h"
#include "single_printer.h"
#include "namespace.h"

namespace vornel::cli {

namespace {

struct undo_options {
    search_options search;
    change_flags flags;
    std::int64_t entry = 0;
    bool last = false;
};

int run_undo(const undo_options& options) {
    const output_format format = options.search.format();
    if ((options.entry != 0) == options.last)
        return report_invalid(format, {"ENTRY", "entry", "", "name one entry, or --last", "", 0});
    std::optional<int> failed;
    const auto journal = open_journal_for_changes(format, failed);
    if (failed) return *failed;
    if (!journal) return report_failure(format, "the journal is off (VORNEL_JOURNAL=off): there is nothing to undo");
    std::optional<journal_entry> entry;
    if (options.last) {
        // The newest settled entry: one still "unknown" may be a change another program is
        // waiting on, or one whose program ended first; such an entry is undone only by number.
        const auto entries = journal->entries();
        const auto settled = std::find_if(entries.begin(), entries.end(),
                                          [](const journal_entry& e) { return e.outcome != journal_outcome::unknown; });
        if (settled == entries.end())
            return report_failure(format, entries.empty()
                                              ? "the journal is empty"
                                              : "no entry of the journal is settled yet: name an unknown one "
                                                "by its number (vornel-cli history lists them)");
        entry = *settled;
        if (format != output_format::json)
            note("undoing entry " + std::to_string(entry->number) + ", the newest settled one (" + entry->time + ", " +
                 mac_text(entry->before.mac) + ", " + outcome_name(entry->outcome) + ")");
    } else {
        entry = journal->entry(options.entry);
    }
    if (!entry) return report_failure(format, "no entry " + std::to_string(options.entry));
    const undo_entry undoing{entry->number, entry->kind, entry->outcome, entry->before, entry->asked};
    // Refused before the password is asked for; the rest once the printers have answered.
    if (const auto problem = undo_entry_problem(undoing))
        return report_undo_refusal(format, *problem, undo_problem_message(*problem, entry->number));
    typed_password password = read_password("VORNEL_PASSWORD", "Current password: ");
    if (const auto refused = refuse_unencodable(format, password, entry_field::password)) return *refused;
    const network_session network(options.search.interface_name);
    if (const auto unusable = network_unusable(network, options.search)) return *unusable;
    catch_interruptions();
    change_options changes = change_options_of(options.search, options.flags, network);
    changes.journalled = !options.flags.dry_run;
    change_row row{0, printer_name{entry->asked.mac}, {}, undoing};
    change_run run({row}, password.text, changes, std::chrono::steady_clock::now());
    return run_single(run, journal.get(), options.search, entry->number);
}

}  // namespace

command add_undo_command(CLI::App& app) {
    auto options = std::make_shared<undo_options>();
    CLI::App* undo = app.add_subcommand("undo", "send a journalled change's earlier values back to its printer");
    undo->add_option("ENTRY", options->entry, "the entry's number, as history shows it")->check(CLI::PositiveNumber);
    undo->add_flag("--last", options->last, "the newest settled entry (not one whose outcome is still unknown)");
    add_search_options(*undo, options->search);
    add_change_flags(*undo, options->flags);
    return {undo, [options] { return run_undo(*options); }};
}

}  // namespace vornel::cli
