// `vornel-cli set PRINTER --ip ...`: a plan of one row for the printer the name means.
#include <memory>

#include "commands.h"
#include "interruption.h"
#include "journal_access.h"
#include "password_input.h"
#include "provisioning/excerpt.h"
#include "report.h"
#include "single_printer.h"
#include "namespace.h"

namespace vornel::cli {

namespace {

// Holds what the command line gave, which run_set turns into a change_run of a single row. The
// checks run from the cheapest on: the printer's name, the password's bytes, the typed settings,
// then the journal and the network, so that bad input is refused before any request goes out.
// run_single does the rest, from the search to the exit status.
struct set_options {
    search_options search;
    change_flags flags;
    std::string printer;
    typed_settings settings;
    std::string dhcp;
};

int run_set(set_options& options) {
    const output_format format = options.search.format();
    // Only a starting value: named_printer overwrites it when it refuses the name.
    int status = exit_usage;
    const auto name = named_printer(options.printer, format, status);
    if (!name) return status;
    // Left unset when --dhcp was not given, which differs from "off": "on" gives true, "off" gives
    // false, and an empty string leaves the setting untyped.
    if (!options.dhcp.empty()) options.settings.dhcp = options.dhcp == "on";
    typed_password password = read_password("VORNEL_PASSWORD", "Current password: ");
    if (const auto refused = refuse_unencodable(format, password, entry_field::password)) return *refused;
    // What can be checked before the search is checked before anything is sent.
    param_entry entry;
    entry.password_text = password.text;
    if (const auto problem = check_settings(options.settings, nullptr, entry))
        return report_entry_problem(format, *problem, std::string("--") + field_key(problem->field),
                                    excerpt(typed_value(options.settings, problem->field)));
    std::optional<int> failed;
    // A null journal is no failure in itself, since a dry run opens none; only `failed` ends the
    // command.
    const auto journal = options.flags.dry_run ? nullptr : open_journal_for_changes(format, failed);
    if (failed) return *failed;
    const network_session network(options.search.interface_name);
    if (const auto unusable = network_unusable(network, options.search)) return *unusable;
    catch_interruptions();
    change_options changes = change_options_of(options.search, options.flags, network);
    // Must agree with the pointer handed to run_single below: the run counts as journalled exactly
    // when there is a journal to keep it in.
    changes.journalled = journal != nullptr;
    change_run run({{0, *name, options.settings}}, password.text, changes, std::chrono::steady_clock::now());
    return run_single(run, journal.get(), options.search);
}

}  // namespace

command add_set_command(CLI::App& app) {
    auto options = std::make_shared<set_options>();
    CLI::App* set = app.add_subcommand("set", "change one printer's ID, addresses, MAC address or DHCP switch");
    set->add_option("PRINTER", options->printer, printer_help)->required();
    set->add_option("--id", options->settings.id, "the new printer ID");
    set->add_option("--ip", options->settings.ip, "the new IP address");
    set->add_option("--mask", options->settings.mask, "the new subnet mask");
    set->add_option("--gateway", options->settings.gateway, "the new gateway");
    set->add_option("--mac", options->settings.mac, "the new MAC address");
    // As a transform, IsMember also replaces the typed text by the listed word, so "ON" arrives as
    // "on" and the exact comparison in run_set holds.
    set->add_option("--dhcp", options->dhcp, "on or off")->transform(CLI::IsMember({"on", "off"}, CLI::ignore_case));
    add_search_options(*set, options->search);
    add_change_flags(*set, options->flags);
    return {set, [options] { return run_set(*options); }};
}

}  // namespace vornel::cli
