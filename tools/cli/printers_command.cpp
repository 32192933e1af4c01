// `vornel-cli printers`: the watch's list as the journal keeps it, without searching: each
// printer with when it was first and last seen, whether it still answers and the conflicts it
// stands in, and how long ago the watch searched.
#include <chrono>
#include <cstdio>
#include <memory>

#include "commands.h"
#include "journal/stamp.h"
#include "journal_access.h"
#include "provisioning/record_text.h"
#include "provisioning/watch_text.h"
#include "namespace.h"

namespace vornel::cli {

namespace {

nlohmann::ordered_json printer_json(const watched_printer& p) {
    nlohmann::ordered_json shown = record_json(p.record);
    shown["first_seen"] = utc_text(p.first_seen);
    shown["last_seen"] = utc_text(p.last_seen);
    shown["missed"] = p.missed;
    shown["gone"] = p.gone;
    return shown;
}

int run_printers(const std::string& format_name) {
    const output_format format = output_format_named(format_name);
    std::optional<int> status;
    const std::unique_ptr<sqlite_journal> journal = open_journal_to_read(format, status);
    if (status) return *status;
    const stored_watch kept = journal ? journal->watch() : stored_watch{};
    const wall_time now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // Nothing when no watch has searched: kept.searched says which.
    const std::chrono::seconds age = kept.searched ? watch_age(*kept.searched, now) : std::chrono::seconds(0);
    if (format == output_format::json) {
        nlohmann::ordered_json printers = nlohmann::ordered_json::array();
        for (const watched_printer& p : kept.printers) printers.push_back(printer_json(p));
        nlohmann::ordered_json conflicts = nlohmann::ordered_json::array();
        for (const standing_conflict& c : kept.conflicts) conflicts.push_back({{"field", c.field}, {"value", c.value}});
        print_json({{"searched", kept.searched ? nlohmann::ordered_json(utc_text(*kept.searched)) : nullptr},
                    {"age_seconds", kept.searched ? nlohmann::ordered_json(age.count()) : nullptr},
                    {"printers", printers},
                    {"conflicts", conflicts}});
        return finish_output(exit_done);
    }
    // A table says how old the list is above it; CSV and TSV stay rows alone.
    if (format == output_format::table) {
        if (kept.searched)
            std::printf("searched %s (%s)\n", age_text(age).c_str(), utc_text(*kept.searched).c_str());
        else
            std::printf("no watch has searched yet (vornel-cli watch)\n");
    }
    std::vector<std::string> header = record_columns;
    header.insert(header.end(), {"first_seen", "last_seen", "state", "conflicts"});
    std::vector<std::vector<std::string>> rows;
    rows.reserve(kept.printers.size());
    for (const watched_printer& p : kept.printers) {
        std::vector<std::string> row = record_fields(p.record);
        row.insert(row.end(), {utc_text(p.first_seen), utc_text(p.last_seen), watch_state_text(p),
                               conflict_marks(p, kept.conflicts)});
        rows.push_back(std::move(row));
    }
    print_rows(format, header, rows);
    return finish_output(exit_done);
}

}  // namespace

command add_printers_command(CLI::App& app) {
    auto format_name = std::make_shared<std::string>("table");
    CLI::App* printers = app.add_subcommand(
        "printers", "list the printers the watch keeps in the journal, without searching, and how old that list is");
    add_format_options(*printers, *format_name);
    return {printers, [format_name] { return run_printers(*format_name); }};
}

}  // namespace vornel::cli
