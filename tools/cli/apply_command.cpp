// `vornel-cli apply PLAN`: every printer of a plan brought to its planned settings, in one
// search, one round of writes and one verification search.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include "commands.h"
#include "engine_driver.h"
#include "interruption.h"
#include "journal_access.h"
#include "l10n/translations.h"
#include "password_input.h"
#include "protocol/secrets.h"
#include "provisioning/plan_file.h"
#include "provisioning/record_text.h"
#include "report.h"
#include "namespace.h"

namespace vornel::cli {

namespace {

struct apply_options {
    search_options search;
    change_flags flags;
    std::string plan_file;
    bool progress = false;
};

// Whether the plan would be read from the same place as a password typed into standard input.
bool plan_on_standard_input(const std::string& file) {
    if (file == "-") return true;
    struct stat plan {
    }, input{};
    return stat(file.c_str(), &plan) == 0 && fstat(STDIN_FILENO, &input) == 0 && plan.st_dev == input.st_dev &&
           plan.st_ino == input.st_ino;
}

std::string plan_name(const std::string& file) { return file == "-" ? "standard input" : file; }

// The outcome's message on one line, for a row of the report or a line of progress.
std::string one_line_message(const row_outcome& o) {
    std::string details = outcome_message(o);
    std::replace(details.begin(), details.end(), '\n', ' ');
    return details;
}

nlohmann::ordered_json row_json(const plan_row& row, const row_outcome& o) {
    return {{"mac", mac_text(row.mac)},
            {"line", row.line},
            {"status", status_name(o.status)},
            {"message", outcome_message(o)},
            {"printer", record_json(o.before)},
            {"result", record_json(o.result)},
            {"attempts", o.attempts},
            {"journal_entry", o.journal_entry ? nlohmann::ordered_json(o.journal_entry) : nlohmann::ordered_json()}};
}

// One printer's outcome as soon as it is known, for a reader that shows the run as it goes: a
// JSON line {"settled": ROW} ahead of the answer, or a line on standard error. A confirmed row
// may still end verified or not once the verification search is done.
void report_settled(output_format format, const plan_row& row, const row_outcome& o) {
    if (format == output_format::json) {
        print_json({{"settled", row_json(row, o)}});
        std::fflush(stdout);
        return;
    }
    const std::string details = one_line_message(o);
    note(mac_text(row.mac) + ": " + status_name(o.status) + (details.empty() ? "" : " (" + details + ")"));
}

// The answer in JSON: how each row ended, the counts, the conflicts the search saw and the
// answers lost. `status`: done, failed, or interrupted (then with the signal's name).
void print_answer(const change_run& run, const std::vector<plan_row>& rows, std::uint64_t dropped,
                  const std::string& status, int signal = 0) {
    const auto outcomes = run.outcomes();
    const auto& printers = run.printers();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) list.push_back(row_json(rows[i], outcomes[i]));
    // Moved in, not listed in an initializer: that would copy every row once more.
    nlohmann::ordered_json out{{"status", status}};
    if (signal) out["signal"] = std::string("SIG") + sigabbrev_np(signal);
    out["printers"] = std::move(list);
    out["summary"] = status_counts(outcomes);
    out["conflicts"] = conflicts_json(find_conflicts(printers), printers);
    out["dropped"] = dropped;
    print_json(out);
}

int report(const apply_options& options, const change_run& run, const std::vector<plan_row>& rows,
           std::uint64_t dropped) {
    const auto outcomes = run.outcomes();
    const auto counts = status_counts(outcomes);
    const bool planned =
        std::all_of(outcomes.begin(), outcomes.end(), [](const row_outcome& o) { return as_planned(o.status); });
    if (options.search.format() == output_format::json) {
        print_answer(run, rows, dropped, planned ? "done" : "failed");
    } else {
        std::vector<std::vector<std::string>> table;
        for (std::size_t i = 0; i < rows.size(); ++i)
            table.push_back({mac_text(rows[i].mac), status_name(outcomes[i].status), one_line_message(outcomes[i])});
        print_rows(options.search.format(), {"mac", "status", "details"}, table);
        note(counts_text(counts));
    }
    const bool journalled = !report_journal_problem(run);
    return finish_output(planned && journalled ? exit_done : exit_failed, run_done(run));
}

int run_apply(const apply_options& options) {
    const output_format format = options.search.format();
    if (plan_on_standard_input(options.plan_file) && password_from_standard_input("VORNEL_PASSWORD"))
        return report_invalid(format, {"", "password", "",
                                       "the password and the plan cannot both come from standard input: give the "
                                       "password in VORNEL_PASSWORD",
                                       "", 0});
    typed_password password = read_password("VORNEL_PASSWORD", "Current password: ");
    const auto finish = [&password](int status) {
        wipe(password.text);
        return status;
    };
    if (const auto refused = refuse_unencodable(format, password, entry_field::password)) return finish(*refused);
    std::ifstream file;
    if (options.plan_file != "-") {
        file.open(options.plan_file, std::ios::binary);
        if (!file)
            return finish(report_invalid(format, {plan_name(options.plan_file), "plan", "", "cannot be read", "", 0}));
    }
    // The plan is read and checked whole before the network is even opened.
    auto read = read_plan(options.plan_file == "-" ? std::cin : file, password.text);
    if (const auto* problem = std::get_if<plan_problem>(&read)) {
        if (format != output_format::json) {
            plan_problem shown = *problem;
            shown.message = utf8_message_text(shown.message);
            note(describe(shown, options.plan_file));
            return finish(finish_output(exit_usage));
        }
        return finish(report_invalid(format, {"", problem->column.empty() ? "plan" : problem->column, problem->value,
                                              utf8_message_text(problem->message), problem->allowed, problem->line}));
    }
    const auto& rows = std::get<std::vector<plan_row>>(read);
    std::vector<change_row> changes;
    changes.reserve(rows.size());
    for (const plan_row& row : rows) changes.push_back({row.line, printer_name{row.mac}, row.settings});

    std::optional<int> failed;
    const auto journal = options.flags.dry_run ? nullptr : open_journal_for_changes(format, failed);
    if (failed) return finish(*failed);
    const network_session network(options.search.interface_name);
    if (const auto unusable = network_unusable(network, options.search)) return finish(*unusable);
    catch_interruptions();
    engine_driver driver(format != output_format::json);
    change_options settings = change_options_of(options.search, options.flags, network);
    settings.journalled = journal != nullptr;
    change_run run(std::move(changes), password.text, settings, std::chrono::steady_clock::now());
    wipe(password.text);
    const auto settled = [&](std::size_t row) { report_settled(format, rows[row], run.outcome(row)); };
    if (!driver.run(run, journal.get(), options.progress ? settled : std::function<void(std::size_t)>())) {
        // A program reading the JSON learns how every row ended even so.
        if (format == output_format::json) {
            print_answer(run, rows, driver.drops(), "interrupted", caught_signal());
            std::fflush(stdout);
        }
        report_interruption(run, caught_signal());
        end_by_signal(caught_signal());
    }
    report_search(run.printers(), driver.drops());
    if (const auto& problem = run.problem()) return report_run_problem(format, *problem, plan_name(options.plan_file));
    for (const std::string& warning : run.warnings()) note("warning: " + warning);
    return report(options, run, rows, driver.drops());
}

}  // namespace

command add_apply_command(CLI::App& app) {
    auto options = std::make_shared<apply_options>();
    CLI::App* apply = app.add_subcommand("apply", "bring the printers of a plan (CSV) to their planned settings");
    apply
        ->add_option("PLAN", options->plan_file,
                     "a CSV file, or - for standard input: a header row naming mac and any of id, ip, mask, gateway, "
                     "dhcp; one printer a row; an empty cell keeps the value; lines starting with # are comments")
        ->required();
    add_search_options(*apply, options->search);
    add_change_flags(*apply, options->flags);
    apply->add_flag("--progress", options->progress,
                    "say each printer's outcome as soon as it is known: with --format json a line "
                    "{\"settled\": ROW} ahead of the answer, else a line on standard error");
    return {apply, [options] { return run_apply(*options); }};
}

}  // namespace vornel::cli
