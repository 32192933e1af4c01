// The command line of vornel-cli.
#pragma once

#include <optional>
#include <string>

struct cli_options {
    std::string command;  // search, set or passwd
    std::string printer;  // set and passwd: the printer's IP address or MAC text
    double timeout_seconds = 2.0;
    bool json = false;
    std::string interface_name;
    // set: the fields given; the others come from the printer's record.
    std::optional<std::string> id, ip, mask, gateway, mac;
    std::optional<bool> dhcp;
};

// Fills `out`; on bad usage returns what is wrong.
std::string parse_cli_options(int argc, char** argv, cli_options& out);

extern const char* const cli_usage;
