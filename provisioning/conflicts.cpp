// Grouping printers by the values they share, at once or as they come and go.
#include "provisioning/conflicts.h"

#include <map>

#include "provisioning/record_text.h"

namespace {

template <std::size_t N>
std::uint64_t as_number(const std::array<std::uint8_t, N>& bytes) {
    std::uint64_t value = 0;
    for (const std::uint8_t byte : bytes) value = value << 8 | byte;
    return value;
}

const char* field_name(conflict_field field) {
    switch (field) {
    case conflict_field::ip: return "ip";
    case conflict_field::mac: return "mac";
    case conflict_field::id: return "id";
    }
    return "";
}

std::string value_text(const device_info& printer, conflict_field field) {
    switch (field) {
    case conflict_field::ip: return ip_text(printer.ip);
    case conflict_field::mac: return mac_text(printer.mac);
    case conflict_field::id: return std::to_string(printer.id);
    }
    return {};
}

}  // namespace

conflict_keys conflict_keys_of(const device_info& printer) {
    return {{as_number(printer.ip), as_number(printer.mac), static_cast<std::uint32_t>(printer.id)}};
}

std::vector<conflict> find_conflicts(const std::vector<device_info>& printers) {
    std::vector<conflict_keys> keys;
    keys.reserve(printers.size());
    for (const device_info& printer : printers) keys.push_back(conflict_keys_of(printer));
    std::vector<conflict> conflicts;
    for (const conflict_field field : conflict_fields) {
        std::map<std::string, std::vector<std::size_t>> holders;
        std::unordered_map<std::uint64_t, std::string> texts;
        for (std::size_t i = 0; i < printers.size(); ++i) {
            auto [text, added] = texts.try_emplace(keys[i].of(field));
            if (added) text->second = value_text(printers[i], field);
            holders[text->second].push_back(i);
        }
        for (auto& [value, indices] : holders)
            if (indices.size() > 1) conflicts.push_back({field_name(field), value, indices});
    }
    return conflicts;
}

void conflict_counts::add(const conflict_keys& keys) {
    for (const conflict_field field : conflict_fields) ++holders[static_cast<std::size_t>(field)][keys.of(field)];
}

void conflict_counts::remove(const conflict_keys& keys) {
    for (const conflict_field field : conflict_fields) {
        auto& counts = holders[static_cast<std::size_t>(field)];
        const auto found = counts.find(keys.of(field));
        if (found == counts.end()) continue;
        if (--found->second == 0) counts.erase(found);
    }
}

void conflict_counts::clear() {
    for (auto& counts : holders) counts = {};
}

bool conflict_counts::shared(const conflict_keys& keys, conflict_field field) const {
    const auto& counts = holders[static_cast<std::size_t>(field)];
    const auto found = counts.find(keys.of(field));
    return found != counts.end() && found->second > 1;
}

bool conflict_counts::any_shared(const conflict_keys& keys) const {
    for (const conflict_field field : conflict_fields)
        if (shared(keys, field)) return true;
    return false;
}
