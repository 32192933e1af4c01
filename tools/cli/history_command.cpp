// `vornel-cli history [PRINTER] [--since TIME]`: the journal's entries, newest first.
#include <unistd.h>

#include <memory>

#include "commands.h"
#include "journal/sqlite_journal.h"
#include "provisioning/excerpt.h"
#include "provisioning/record_text.h"
#include "single_printer.h"
#include "namespace.h"

namespace vornel::cli {

namespace {

struct history_options {
    std::string printer;
    std::string since;
    std::string format_name = "table";

    output_format format() const {
        search_options as_search;
        as_search.format_name = format_name;
        return as_search.format();
    }
};

// "ip 10.77.0.5 -> 10.77.0.9", or "password" for a password change.
std::string change_text(const journal_entry& e) {
    if (e.kind == journal_kind::password) return "password";
    const std::string text = differences(e.before, e.asked);
    return text.empty() ? "nothing" : text;
}

int run_history(const history_options& options) {
    const output_format format = options.format();
    int status = exit_usage;
    std::optional<printer_name> name;
    if (!options.printer.empty() && !(name = named_printer(options.printer, format, status))) return status;
    const auto path = journal_path();
    if (!path) return report_failure(format, "the journal is off (VORNEL_JOURNAL=off)");
    std::vector<journal_entry> entries;
    if (access(path->c_str(), F_OK) == 0) {
        // Read-only: a file that is wrong is described, never touched.
        auto opened = sqlite_journal::open(*path, true);
        if (const auto* reason = std::get_if<std::string>(&opened))
            return report_failure(format, "cannot read the journal " + *path + ": " + *reason);
        entries = std::get<std::unique_ptr<sqlite_journal>>(opened)->entries(options.since);
    }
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

}  // namespace

command add_history_command(CLI::App& app) {
    auto options = std::make_shared<history_options>();
    CLI::App* history = app.add_subcommand("history", "list the changes sent to printers, newest first");
    history->add_option("PRINTER", options->printer, std::string(printer_help) + "; only its changes");
    history->add_option("--since", options->since,
                        "only changes from this time on (2026-12-16 or 2026-12-16T10:00:00Z, UTC)");
    history->add_option("--format", options->format_name, "output: table, json, csv or tsv")
        ->transform(CLI::IsMember({"table", "json", "csv", "tsv"}, CLI::ignore_case))
        ->capture_default_str();
    history->add_flag_callback(
        "--json", [options] { options->format_name = "json"; }, "the same as --format json");
    return {history, [options] { return run_history(*options); }};
}

}  // namespace vornel::cli
