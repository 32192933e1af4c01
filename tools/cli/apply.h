// `vornel-cli apply PLAN.csv`: brings every printer of a plan to its planned settings, one
// request per printer that differs, then one verification search for all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli_options.h"
#include "registry/device_info.h"
#include "plan.h"

struct checked_plan {
    std::vector<plan_row> rows;
    std::wstring password;
};

// Reads the current password and the plan and checks both whole; nothing when something is
// wrong (said on standard error).
std::optional<checked_plan> read_checked_plan(const cli_options& options);

int run_apply(const cli_options& options, checked_plan& plan);

// Whether a printer's discovery answer shows the planned settings (with DHCP on, the
// addresses are the network's to give).
bool shows_planned(const device_info& shown, const device_info& planned);
