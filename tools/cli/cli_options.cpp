// Parsing of vornel-cli's command line.
#include "cli_options.h"

#include <cstdlib>

const char* const cli_usage =
    "usage: vornel-cli search [--timeout SECONDS] [--json] [--interface NAME]\n"
    "       vornel-cli set PRINTER [--id N] [--ip A] [--mask A] [--gateway A] [--mac M] [--dhcp on|off]\n"
    "                      [--timeout SECONDS] [--json] [--interface NAME]\n"
    "       vornel-cli passwd PRINTER [--timeout SECONDS] [--interface NAME]\n"
    "PRINTER is the printer's current IP address or MAC address (00-1A-2B-3C-4D-5E).\n"
    "Passwords come from VORNEL_PASSWORD (current) and VORNEL_NEW_PASSWORD (new), else from\n"
    "standard input one per line, else from a prompt.\n";

std::string parse_cli_options(int argc, char** argv, cli_options& out) {
    if (argc < 2) return "no command given";
    out.command = argv[1];
    if (out.command != "search" && out.command != "set" && out.command != "passwd")
        return "unknown command " + out.command;
    int i = 2;
    if (out.command != "search") {
        if (argc < 3 || std::string(argv[2]).rfind("--", 0) == 0) return out.command + " needs the printer's IP or MAC address";
        out.printer = argv[2];
        i = 3;
    }
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json" && out.command != "passwd") {
            out.json = true;
            continue;
        }
        if (i + 1 >= argc) return arg == "--json" ? "unknown option --json" : arg + " needs a value";
        const std::string value = argv[++i];
        const bool set_only = out.command == "set";
        if (arg == "--timeout") {
            char* end = nullptr;
            out.timeout_seconds = std::strtod(value.c_str(), &end);
            if (value.empty() || *end || !(out.timeout_seconds > 0) || out.timeout_seconds > 3600)
                return "--timeout takes a number of seconds above 0";
        } else if (arg == "--interface") {
            out.interface_name = value;
        } else if (set_only && arg == "--id") {
            out.id = value;
        } else if (set_only && arg == "--ip") {
            out.ip = value;
        } else if (set_only && arg == "--mask") {
            out.mask = value;
        } else if (set_only && arg == "--gateway") {
            out.gateway = value;
        } else if (set_only && arg == "--mac") {
            out.mac = value;
        } else if (set_only && arg == "--dhcp") {
            if (value != "on" && value != "off") return "--dhcp takes on or off";
            out.dhcp = value == "on";
        } else {
            --i;
            return "unknown option " + arg;
        }
    }
    return {};
}
