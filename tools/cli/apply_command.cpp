// `vornel-cli apply PLAN`: every printer of a plan brought to its planned settings, in one
// search, one round of writes and one verification search.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

int report(const apply_options& options, const change_run& run, const std::vector<plan_row>& rows,
           std::uint64_t dropped) {
    const auto outcomes = run.outcomes();
    const auto counts = status_counts(outcomes);
    const bool planned =
        std::all_of(outcomes.begin(), outcomes.end(), [](const row_outcome& o) { return as_planned(o.status); });
    const auto& printers = run.printers();
    if (options.search.format() == output_format::json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const row_outcome& o = outcomes[i];
            list.push_back({{"mac", mac_text(rows[i].mac)},
                            {"line", rows[i].line},
                            {"status", status_name(o.status)},
                            {"message", outcome_message(o)},
                            {"printer", record_json(o.before)},
                            {"result", record_json(o.result)},
                            {"attempts", o.attempts},
                            {"journal_entry",
                             o.journal_entry ? nlohmann::ordered_json(o.journal_entry) : nlohmann::ordered_json()}});
        }
        // Moved in, not listed in an initializer: that would copy every row once more.
        nlohmann::ordered_json out{{"status", planned ? "done" : "failed"}};
        out["printers"] = std::move(list);
        out["summary"] = counts;
        out["conflicts"] = conflicts_json(find_conflicts(printers), printers);
        out["dropped"] = dropped;
        print_json(out);
    } else {
        std::vector<std::vector<std::string>> table;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string details = outcome_message(outcomes[i]);
            std::replace(details.begin(), details.end(), '\n', ' ');  // one row of the report
            table.push_back({mac_text(rows[i].mac), status_name(outcomes[i].status), details});
        }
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
    if (!driver.run(run, journal.get())) {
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
    return {apply, [options] { return run_apply(*options); }};
}

}  // namespace vornel::cli
