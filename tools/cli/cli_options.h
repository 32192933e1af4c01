// What every vornel-cli command shares: the search options, the output format, the change
// flags, and how a command registers itself.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <optional>
#include <string>

#include "net/network_session.h"
#include "output.h"
#include "provisioning/change_run.h"
#include "namespace.h"

namespace vornel::cli {

struct search_options {
    double timeout_seconds = 3.0;
    unsigned passes = 12;
    std::string interface_name;
    std::string format_name = "table";
    CLI::Option* timeout_given = nullptr;

    output_format format() const;
    search_plan plan() const;
};

struct change_flags {
    bool force = false;      // give a printer an IP address that another listed printer has
    bool no_verify = false;  // no search after the printers' answers
    bool dry_run = false;    // say what would change, send nothing
};

// A subcommand and what running it does; the command's options live in the closure.
struct command {
    CLI::App* app;
    std::function<int()> run;
};

void add_search_options(CLI::App& command, search_options& out);
// --format table|json|csv|tsv and --json, into `format_name`; the format it names.
void add_format_options(CLI::App& command, std::string& format_name);
output_format output_format_named(const std::string& name);
void add_change_flags(CLI::App& command, change_flags& out);
// The change run's options from the command line's.
change_options change_options_of(const search_options& search, const change_flags& flags,
                                 const network_session& network);

// Says why there is no network to search and returns exit_failed, or returns nothing.
std::optional<int> network_unusable(const network_session& network, const search_options& options);

extern const char* const printer_help;

}  // namespace vornel::cli
