// Printers that share what should be theirs alone: an IP address, a MAC address or an ID.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "registry/device_info.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

// The fields no two printers should share, in the order conflicts are listed.
enum class conflict_field { ip, mac, id };
inline constexpr std::array<conflict_field, 3> conflict_fields{conflict_field::ip, conflict_field::mac,
                                                               conflict_field::id};

// "ip", "mac" or "id", as a conflict names its field.
const char* conflict_field_name(conflict_field field);
// The printer's value in the field as a conflict shows it: dotted, dashed, decimal.
std::string conflict_value(const device_info& printer, conflict_field field);

// A printer's value in each of those fields as a number: equal numbers, equal values; the
// addresses' bytes most significant first, so the numbers also sort as the addresses do.
struct conflict_keys {
    std::array<std::uint64_t, 3> values{};
    std::uint64_t of(conflict_field field) const { return values[static_cast<std::size_t>(field)]; }
};
conflict_keys conflict_keys_of(const device_info& printer);

struct conflict {
    std::string field;                  // "ip", "mac" or "id"
    std::string value;                  // as it is shown: dotted, dashed, decimal
    std::vector<std::size_t> printers;  // indices into the list given, in its order
};

// Every value two or more of the printers share, by field (ip, mac, id) and value.
std::vector<conflict> find_conflicts(const std::vector<device_info>& printers);

// For each printer, the fields whose value another of the printers has too: bit 1 << field
// (as conflict_field numbers them). The same rule as find_conflicts, without its texts, for a
// list of 100,000 marked again in one pass.
std::vector<std::uint8_t> shared_fields(const std::vector<conflict_keys>& printers);
inline bool shares(std::uint8_t fields, conflict_field field) { return fields >> static_cast<int>(field) & 1; }

}  // namespace vornel::provisioning
