// Printers that share what should be theirs alone: an IP address, a MAC address or an ID.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "registry/device_info.h"

// The fields no two printers should share, in the order conflicts are listed.
enum class conflict_field { ip, mac, id };
inline constexpr std::array<conflict_field, 3> conflict_fields{conflict_field::ip, conflict_field::mac, conflict_field::id};

// A printer's value in each of those fields as a number: equal numbers, equal values; the
// addresses' bytes most significant first, so the numbers also sort as the addresses do.
struct conflict_keys {
    std::array<std::uint64_t, 3> values{};
    std::uint64_t of(conflict_field field) const { return values[static_cast<std::size_t>(field)]; }
};
conflict_keys conflict_keys_of(const device_info& printer);

struct conflict {
    std::string field;  // "ip", "mac" or "id"
    std::string value;  // as it is shown: dotted, dashed, decimal
    std::vector<std::size_t> printers;  // indices into the list given, in its order
};

// Every value two or more of the printers share, by field (ip, mac, id) and value.
std::vector<conflict> find_conflicts(const std::vector<device_info>& printers);

// How many of the printers counted hold each value: the same rule as find_conflicts, kept up
// as printers come, change and go, so that a list of 100,000 asks in constant time. The front
// end keeps each printer's keys as counted, to take them away again when its values change.
class conflict_counts {
public:
    void add(const conflict_keys& keys);
    void remove(const conflict_keys& keys);
    void clear();
    // Whether another counted printer holds the value that `keys` (counted) has in `field`.
    bool shared(const conflict_keys& keys, conflict_field field) const;
    bool any_shared(const conflict_keys& keys) const;

private:
    std::array<std::unordered_map<std::uint64_t, std::uint32_t>, 3> holders;
};
