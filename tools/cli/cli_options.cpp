// vornel-cli's subcommands and options on CLI11.
#include "cli_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>
#include <vector>

#include "res/version.h"

namespace {

constexpr const char* printer_help =
    "the printer: its IP address, its MAC address (00-1A-2B-3C-4D-5E or 00:1a:2b:3c:4d:5e) or id:N for its ID";

constexpr const char* footer =
    "Passwords never come from the command line: the current one from VORNEL_PASSWORD, the new one\n"
    "from VORNEL_NEW_PASSWORD, else from standard input one per line, else from a prompt.\n"
    "Exit status: 0 done as asked, 1 refused, not answered or not as planned, 2 bad usage or input.";

void add_search_options(CLI::App& command, cli_options& out) {
    command.add_option("--timeout", out.timeout_seconds, "how long to listen, in seconds")
        ->check(CLI::Range(0.05, 3600.0))
        ->capture_default_str();
    command.add_option("--passes", out.passes, "search requests sent, spread over the time; ends early "
                                               "when two in a row bring no new printer")
        ->check(CLI::Range(1u, 100u))
        ->capture_default_str();
    command.add_option("--interface", out.interface_name, "search on this network interface only");
    const std::map<std::string, output_format> formats{{"table", output_format::table},
                                                       {"json", output_format::json},
                                                       {"csv", output_format::csv},
                                                       {"tsv", output_format::tsv}};
    auto* format = command.add_option("--format", out.format, "output: table, json, csv or tsv")
                       ->transform(CLI::CheckedTransformer(formats, CLI::ignore_case));
    command.add_flag_callback("--json", [&out] { out.format = output_format::json; }, "the same as --format json")
        ->excludes(format);
}

void add_change_options(CLI::App& command, cli_options& out) {
    command.add_flag("--force", out.force, "give a printer an IP address that another listed printer has");
    command.add_flag("--no-verify", out.no_verify, "do not search again to check the printer's new settings");
}

}  // namespace

std::optional<int> parse_cli_options(int argc, char** argv, cli_options& out) {
    CLI::App app{"Finds the network printers on this computer's IPv4 networks and changes their settings.",
                 "vornel-cli"};
    app.set_version_flag("--version", std::string("vornel-cli ") + VORNEL_VERSION);
    app.footer(footer);
    app.require_subcommand(1, 1);
    app.fallthrough(false);

    CLI::App* search = app.add_subcommand("search", "list every printer that answers");
    add_search_options(*search, out);

    CLI::App* set = app.add_subcommand("set", "change one printer's ID, addresses, MAC address or DHCP switch");
    set->add_option("PRINTER", out.printer, printer_help)->required();
    set->add_option("--id", out.settings.id, "the new printer ID");
    set->add_option("--ip", out.settings.ip, "the new IP address");
    set->add_option("--mask", out.settings.mask, "the new subnet mask");
    set->add_option("--gateway", out.settings.gateway, "the new gateway");
    set->add_option("--mac", out.settings.mac, "the new MAC address");
    const std::map<std::string, bool> switches{{"on", true}, {"off", false}};
    set->add_option("--dhcp", out.settings.dhcp, "on or off")->transform(CLI::CheckedTransformer(switches, CLI::ignore_case));
    add_search_options(*set, out);
    add_change_options(*set, out);

    CLI::App* passwd = app.add_subcommand("passwd", "change one printer's password");
    passwd->add_option("PRINTER", out.printer, printer_help)->required();
    add_search_options(*passwd, out);

    CLI::App* apply = app.add_subcommand("apply", "bring the printers of a plan (CSV) to their planned settings");
    apply->add_option("PLAN", out.plan_file, "a CSV file: a header row naming mac and any of id, ip, mask, "
                                             "gateway, dhcp; one printer a row; an empty cell keeps the value")
        ->required()
        ->check(CLI::ExistingFile);
    apply->add_flag("--dry-run", out.dry_run, "say what would change and send nothing");
    add_search_options(*apply, out);
    add_change_options(*apply, out);

    // `vornel-cli help` as well as --help.
    if (argc >= 2 && std::string(argv[1]) == "help") {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    }
    const std::vector<std::string> commands{"search", "set", "passwd", "apply"};
    if (argc >= 2 && argv[1][0] != '-' && std::find(commands.begin(), commands.end(), argv[1]) == commands.end()) {
        std::fprintf(stderr, "vornel-cli: unknown command %s (the commands are search, set, passwd and apply)\n",
                     argv[1]);
        return 2;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return status == 0 ? 0 : 2;
    }
    for (CLI::App* command : {search, set, passwd, apply})
        if (command->parsed()) out.command = command->get_name();
    return std::nullopt;
}
