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

// Binds the settings to the parameters from `first` on.
void bind_settings(sqlite3_stmt* statement, int first, const device_info& device);
// The settings from the columns from `first` on, or nothing when one does not read back (a file
// changed by hand): an entry is neither shown nor undone with values made up.
std::optional<device_info> read_settings(sqlite3_stmt* statement, int first);

}  // namespace vornel::journal
