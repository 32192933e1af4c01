// Settings typed for a printer (on a command line or in a plan's row), checked with the same
// entry checks as the parameter dialog.
#pragma once

#include <optional>
#include <string>

#include "provisioning/entry_checks.h"
#include "registry/device_info.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

// Each value as typed, in the locale's codeset; nothing for a setting not given (the
// initializers let a caller name only the settings given: {.ip = "10.0.0.5"}).
struct typed_settings {
    std::optional<std::string> id{}, ip{}, mask{}, gateway{}, mac{};
    std::optional<bool> dhcp{};
};

// Every setting of `record` as text: how a front end that holds the record a printer is to take
// asks a change run for it.
typed_settings settings_of(const device_info& record);
// What the parameter dialog's entry holds, as it was typed (a MAC in small letters stays so).
typed_settings settings_of(const param_entry& entry);

// Fills `entry` with what was typed and the rest from the printer's record, and returns the
// first check that fails. Without a record (before the search) stand-ins that pass every
// check alone, with DHCP on so that only the forms count, let the typed values be checked
// before anything is sent. Bytes that are not text in the locale's codeset fail first, before
// any value is judged, with their field's usual message; then an ID that is not a whole number
// from 0 to 4294967295 or, as listings print IDs, from -2147483648 to -1 (the same 32 bits);
// then the entry checks. The entry's password is the caller's.
std::optional<entry_problem> check_settings(const typed_settings& typed, const device_info* record, param_entry& entry);

// What was typed for the field, so that an error can quote it; empty when nothing was (and
// always for the password fields, which are not typed settings).
std::string typed_value(const typed_settings& typed, entry_field field);

}  // namespace vornel::provisioning
