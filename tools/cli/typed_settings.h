// Settings typed for a printer (on the command line or in a plan's row), checked with the
// same entry checks as the parameter dialog.
#pragma once

#include <optional>
#include <string>

#include "registry/device_info.h"
#include "provisioning/entry_checks.h"

struct typed_settings {
    std::optional<std::string> id, ip, mask, gateway, mac;
    std::optional<bool> dhcp;
};

// Fills `entry` with what was typed and the rest from the printer's record, and returns the
// message of the first check that fails, or empty. Without a record (before the search)
// stand-ins that pass every check alone, with DHCP on so that only the forms count, let the
// typed values be checked before anything is sent. The entry's password is the caller's.
std::optional<entry_problem> check_settings(const typed_settings& typed, const device_info* record, param_entry& entry);


