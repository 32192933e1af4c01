// Printers found by any name a user may give them (IP address, MAC address or ID) in constant
// time, so that plans and searches of thousands of printers stay linear.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "provisioning/conflicts.h"
#include "provisioning/printer_name.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

class printer_index {
public:
    // `index`: where the caller keeps the printer; indices come back in the order they were added.
    void add(const device_info& printer, std::size_t index);
    const std::vector<std::size_t>& named(const printer_name& name) const;
    const std::vector<std::size_t>& holding(conflict_field field, std::uint64_t key) const;

private:
    std::array<std::unordered_map<std::uint64_t, std::vector<std::size_t>>, conflict_fields.size()> by_field;
};

// The field a name gives and its value as conflict_keys_of numbers it.
std::pair<conflict_field, std::uint64_t> name_key(const printer_name& name);

}  // namespace vornel::provisioning
