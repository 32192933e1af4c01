// The options every command shares, on CLI11.
#include "cli_options.h"

#include <net/if.h>

#include <cmath>
#include <cstdlib>

#include "link/link_layer.h"
#include "namespace.h"

namespace vornel::cli {

// Registers the options that commands share and turns the parsed values into settings for a search
// or a change run. CLI11 keeps references to the fields of the structs passed in, so these must
// stay in place until parsing is done. Only then do format(), plan() and change_options_of() give
// the user's values. network_unusable() checks an opened session before it is used.
const char* const printer_help =
    "the printer: its IP address, its MAC address (00-1A-2B-3C-4D-5E or 00:1a:2b:3c:4d:5e) or id:N for its ID";

output_format output_format_named(const std::string& name) {
    if (name == "json") return output_format::json;
    if (name == "csv") return output_format::csv;
    if (name == "tsv") return output_format::tsv;
    return output_format::table;
}

output_format search_options::format() const { return output_format_named(format_name); }

search_plan search_options::plan() const {
    search_plan plan;
    // Rounds to the nearest millisecond: 1.2346 seconds become 1235 ms, where a plain cast would
    // give 1234.
    plan.listen = milliseconds(std::lround(timeout_seconds * 1000));
    // The count tells a typed --timeout from the default, even when both have the same value. The
    // pointer is null if add_search_options() was never called for this struct.
    plan.listen_given = timeout_given && timeout_given->count() > 0;
    plan.passes = passes;
    return plan;
}

void add_search_options(CLI::App& command, search_options& out) {
    // NaN compares false with both limits, so a range alone would let it through.
    const CLI::Validator finite(
        [](std::string& text) {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            return end != text.c_str() && !std::isfinite(value) ? "a finite number of seconds" : "";
        },
        "", "finite");
    out.timeout_given = command
                            .add_option("--timeout", out.timeout_seconds,
                                        "how long to listen, in seconds; given, the search listens that long "
                                        "at least")
                            ->check(finite & CLI::Range(0.05, 3600.0))
                            ->capture_default_str();
    command
        .add_option("--passes", out.passes,
                    "search requests sent, spread over the time; without --timeout the search ends once no new "
                    "printer answered for two passes' time (a second at least) and every named printer answered")
        ->check(CLI::Range(1u, 100u))
        ->capture_default_str();
    command.add_option("--interface", out.interface_name, "search on this network interface only")
        ->check(CLI::Validator(
            [](std::string& name) {
                return if_nametoindex(name.c_str()) ? std::string() : "no network interface named " + name;
            },
            "NAME"));
    add_format_options(command, out.format_name);
}

void add_format_options(CLI::App& command, std::string& format_name) {
    auto* format = command.add_option("--format", format_name, "output: table, json, csv or tsv")
                       ->transform(CLI::IsMember({"table", "json", "csv", "tsv"}, CLI::ignore_case))
                       ->capture_default_str();
    command
        .add_flag_callback(
            "--json", [&format_name] { format_name = "json"; }, "the same as --format json")
        ->excludes(format);
}

void add_change_flags(CLI::App& command, change_flags& out) {
    command.add_flag("--force", out.force,
                     "send even to a printer others share an address with, or to give it an IP or MAC address "
                     "another listed printer has");
    command.add_flag("--no-verify", out.no_verify, "do not search again to check the printers' new settings");
    command.add_flag("--dry-run", out.dry_run, "search and say what would change; send no change");
}

change_options change_options_of(const search_options& search, const change_flags& flags,
                                 const network_session& network) {
    change_options options;
    options.search = search.plan();
    // Writes give up after the search's listening time: --timeout 3 allows 3000 ms for both.
    options.writes.give_up = options.search.listen;
    const network_session::neighbour_table table = network.neighbours();
    options.pacing = pacing_for_neighbours(table.entries, milliseconds(table.held_ms));
    options.dry_run = flags.dry_run;
    options.verify = !flags.no_verify;
    options.force = flags.force;
    // One --force flag lifts both checks; a caller that wants only one of them must set the fields
    // itself afterwards.
    options.force_identity = flags.force;
    options.by_frames = link_layer::instance().active();
    options.probe_addresses = true;
    // Captures the session by reference, so it must outlive the returned options and whatever
    // copies them.
    options.reachable = [&network](const ipv4_bytes& ip) { return network.on_local_network(ip.data()); };
    return options;
}

std::optional<int> network_unusable(const network_session& network, const search_options& options) {
    if (!network.opened())
        return report_failure(options.format(), "cannot open the UDP socket or read the local interfaces");
    if (network.has_searchable_interface()) return std::nullopt;
    return report_failure(options.format(),
                          "no network to search: " +
                              (options.interface_name.empty() ? std::string("this computer") : options.interface_name) +
                              " has no IPv4 address other than loopback");
}

}  // namespace vornel::cli
