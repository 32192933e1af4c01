// A printer's settings as six journal columns, id, ip, mac, mask, gateway, dhcp, in the forms
// the list shows; never its password.
#pragma once

#include <sqlite3.h>

#include <optional>

#include "registry/device_info.h"
#include "journal/namespace.h"

namespace vornel::journal {

// How many parameters or columns one printer's settings take.
constexpr int settings_columns = 6;

// Binds the settings to the parameters from `first` on. `reported_dhcp`: the DHCP byte as the
// printer reported it (0 to 255) rather than off or on, for the watch to compare with.
void bind_settings(sqlite3_stmt* statement, int first, const device_info& device, bool reported_dhcp = false);
// The settings from the columns from `first` on, or nothing when one does not read back (a file
// changed by hand): an entry is neither shown nor undone with values made up.
std::optional<device_info> read_settings(sqlite3_stmt* statement, int first, bool reported_dhcp = false);

}  // namespace vornel::journal
