// The index of printers by name.
#include "provisioning/printer_index.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

namespace {

// Keeps one hash map per conflict field, from a value's numeric key to the caller's indices of the
// printers holding it. Stored printers and looked-up names are both numbered by conflict_keys_of,
// so they meet on the same key.
const std::vector<std::size_t> none;

}  // namespace

std::pair<conflict_field, std::uint64_t> name_key(const printer_name& name) {
    // Only the named field is filled in, and only its key is read below.
    device_info named;
    conflict_field field = conflict_field::id;
    if (const auto* ip = std::get_if<ipv4_bytes>(&name.value)) {
        named.ip = *ip;
        field = conflict_field::ip;
    } else if (const auto* mac = std::get_if<mac_bytes>(&name.value)) {
        named.mac = *mac;
        field = conflict_field::mac;
    } else {
        named.id = std::get<std::int32_t>(name.value);
    }
    return {field, conflict_keys_of(named).of(field)};
}

void printer_index::add(const device_info& printer, std::size_t index) {
    const conflict_keys keys = conflict_keys_of(printer);
    for (const conflict_field field : conflict_fields)
        by_field[static_cast<std::size_t>(field)][keys.of(field)].push_back(index);
}

const std::vector<std::size_t>& printer_index::holding(conflict_field field, std::uint64_t key) const {
    const auto& map = by_field[static_cast<std::size_t>(field)];
    const auto found = map.find(key);
    // A miss returns the shared empty vector, so the reference stays valid and nothing is
    // inserted.
    return found == map.end() ? none : found->second;
}

const std::vector<std::size_t>& printer_index::named(const printer_name& name) const {
    const auto [field, key] = name_key(name);
    return holding(field, key);
}

}  // namespace vornel::provisioning
