// `vornel-cli history [PRINTER] [--since TIME] [--events [--follow]]`: the journal's entries,
// newest first, or the watch's events, oldest first.
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <utility>

#include "commands.h"
#include "journal_access.h"
#include "provisioning/excerpt.h"
#include "provisioning/printer_events.h"
#include "provisioning/record_text.h"
#include "single_printer.h"
#include "watch_output.h"
#include "namespace.h"

namespace vornel::cli {

namespace {

struct history_options {
    std::string printer;
    std::string since;
    std::string format_name = "table";
    bool events = false;
    bool follow = false;
};

// How often a follower looks for new events. A watch keeps a search's events in one transaction,
// so each look sees whole searches.
constexpr auto follow_interval = std::chrono::milliseconds(500);

// "ip 10.77.0.5 -> 10.77.0.9", or "password" for a password change.
std::string change_text(const journal_entry& e) {
    // Returns before the records are compared: a password change is told by its kind alone.
    if (e.kind == journal_kind::password) return "password";
    const std::string text = differences(e.before, e.asked);
    return text.empty() ? "nothing" : text;
}

int show_entries(output_format format, const sqlite_journal* journal, const history_options& options,
                 const std::optional<printer_name>& name) {
    std::vector<journal_entry> entries = journal ? journal->entries(options.since) : std::vector<journal_entry>{};
    std::erase_if(entries,
                  [&name](const journal_entry& e) { return name && !name->names(e.before) && !name->names(e.asked); });
    if (format == output_format::json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const journal_entry& e : entries)
            list.push_back(
                {{"entry", e.number},
                 {"time", e.time},
                 {"user", e.user},
                 {"host", e.host},
                 {"program", e.program},
                 {"kind", e.kind == journal_kind::password ? "password" : "parameters"},
                 {"printer", record_json(e.before)},
                 {"asked", e.kind == journal_kind::password ? nlohmann::ordered_json() : record_json(e.asked)},
                 {"change", change_text(e)},
                 {"outcome", outcome_name(e.outcome)},
                 {"detail", e.detail},
                 {"undo_of", e.undo_of ? nlohmann::ordered_json(e.undo_of) : nlohmann::ordered_json()}});
        print_json({{"status", "done"}, {"entries", list}});
        return finish_output(exit_done);
    }
    std::vector<std::vector<std::string>> rows;
    for (const journal_entry& e : entries) {
        std::string outcome = outcome_name(e.outcome);
        if (e.undo_of) outcome.append(" (undoes ").append(std::to_string(e.undo_of)).append(")");
        rows.push_back({std::to_string(e.number), e.time, e.user + "@" + e.host, e.program, mac_text(e.before.mac),
                        change_text(e), outcome});
    }
    print_rows(format, {"entry", "time", "by", "program", "printer", "change", "outcome"}, rows);
    return finish_output(exit_done);
}

// In JSON one array of the objects `watch --json` prints a line each; in a table the words
// `watch` prints, a line each.
int show_events(output_format format, const sqlite_journal* journal, const history_options& options,
                const std::optional<printer_name>& name) {
    std::vector<stored_event> events = journal ? journal->watch_events(options.since) : std::vector<stored_event>{};
    if (name) {
        printer_events of_printer(*name);
        std::erase_if(events, [&of_printer](const stored_event& e) { return !of_printer.concerns(e.event); });
    }
    if (format == output_format::json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const stored_event& e : events) list.push_back(event_json(e.event));
        print_json(list);
    } else if (format == output_format::table) {
        for (const stored_event& e : events) print_event(format, e.event);
    } else {
        std::vector<std::vector<std::string>> rows;
        rows.reserve(events.size());
        for (const stored_event& e : events) rows.push_back(event_cells(e.event));
        print_rows(format, event_columns, rows);
    }
    return finish_output(exit_done);
}

// The events as `show_events` gives them, JSON a line each, then each new one as the journal
// gets it, until a signal ends the program. A journal not yet made is waited for.
int follow_events(output_format format, std::unique_ptr<sqlite_journal> journal, const history_options& options,
                  const std::optional<printer_name>& name) {
    if (format != output_format::json && format != output_format::table) {
        note("--follow writes a line an event: give --format json or table");
        return finish_output(exit_usage);
    }
    std::optional<printer_events> of_printer;
    if (name) of_printer.emplace(*name);
    std::int64_t last = 0;
    for (;;) {
        if (!journal) {
            std::optional<int> status;
            journal = open_journal_to_read(format, status);
            if (status) return *status;
        }
        if (journal)
            for (const stored_event& e : journal->watch_events(options.since, last)) {
                last = e.number;
                if (of_printer && !of_printer->concerns(e.event)) continue;
                print_event(format, e.event);
            }
        if (const int status = finish_output(exit_done); status != exit_done) return status;
        std::this_thread::sleep_for(follow_interval);
    }
}

int run_history(const history_options& options) {
    const output_format format = output_format_named(options.format_name);
    int usage = exit_usage;
    std::optional<printer_name> name;
    if (!options.printer.empty() && !(name = named_printer(options.printer, format, usage))) return usage;
    std::optional<int> status;
    std::unique_ptr<sqlite_journal> journal = open_journal_to_read(format, status);
    if (status) return *status;
    if (options.follow) return follow_events(format, std::move(journal), options, name);
    return options.events ? show_events(format, journal.get(), options, name)
                          : show_entries(format, journal.get(), options, name);
}

}  // namespace

command add_history_command(CLI::App& app) {
    auto options = std::make_shared<history_options>();
    CLI::App* history = app.add_subcommand(
        "history", "list the changes sent to printers, newest first; with --events, the watch's events, oldest first");
    history->add_option("PRINTER", options->printer, std::string(printer_help) + "; only its changes or events");
    history->add_option("--since", options->since,
                        "only changes or events from this time on (2026-12-16 or 2026-12-16T10:00:00Z, UTC)");
    CLI::Option* events =
        history->add_flag("--events", options->events,
                          "the watch's events instead: printers that appeared, changed, went and came back, "
                          "conflicts that began and ended");
    history
        ->add_flag("--follow", options->follow,
                   "with --events: go on and write each new event as the journal gets it (JSON a line each), "
                   "until a signal ends it")
        ->needs(events);
    add_format_options(*history, options->format_name);
    return {history, [options] { return run_history(*options); }};
}

}  // namespace vornel::cli
