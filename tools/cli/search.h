// A search as vornel-cli runs it: several requests spread over the time, every printer
// listed once, from discovery answers only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli_options.h"
#include "registry/device_info.h"

struct search_result {
    // The printers as their discovery answers gave them, in the order they answered. Write
    // answers that arrive meanwhile (nobody asked for any) change nothing here.
    std::vector<device_info> printers;
    std::uint64_t dropped = 0;  // answers lost in the kernel's or the socket layer's queue meanwhile
};

// Printers that share an IP address, a MAC address or an ID.
struct conflict {
    std::string field;  // "ip", "mac" or "id"
    std::string value;
    std::vector<std::size_t> printers;  // indices into search_result::printers
};

// Runs the search: `options.passes` requests over `options.timeout_seconds`, ending early once
// two passes in a row bring no new printer. A one-line progress on standard error when it is
// a terminal and `progress` is set.
search_result search_printers(const cli_options& options, bool progress);

std::vector<conflict> find_conflicts(const std::vector<device_info>& printers);

// Whether the address lies in one of this computer's IPv4 subnets.
bool on_local_network(const ipv4_bytes& ip);
