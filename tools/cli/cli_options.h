// The command line of vornel-cli, parsed by CLI11.
#pragma once

#include <optional>
#include <string>

#include "typed_settings.h"

enum class output_format { table, json, csv, tsv };

struct cli_options {
    std::string command;    // search, set, passwd or apply
    std::string printer;    // set and passwd: an IP address, a MAC address or id:N
    std::string plan_file;  // apply
    double timeout_seconds = 3.0;
    unsigned passes = 6;
    std::string interface_name;
    output_format format = output_format::table;
    typed_settings settings;  // set: the fields given; the others come from the printer's record
    bool force = false;      // set, apply: give an IP that another listed printer has
    bool no_verify = false;  // set, apply: no search after the printer's answer
    bool dry_run = false;    // apply: say what would change, send nothing
};

// Fills `out`. Returns the exit status when the program ends here: 0 after --help or
// --version (printed on standard output), 2 after a usage error (printed on standard error).
std::optional<int> parse_cli_options(int argc, char** argv, cli_options& out);
