// Grouping printers by the values they share, at once or as they come and go.
#include "provisioning/conflicts.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "provisioning/record_text.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

namespace {

// Finds printers that hold the same address or ID by turning each field into a 64-bit number and
// comparing the numbers. find_conflicts groups equal numbers and adds the text shown for them,
// while shared_fields takes keys made beforehand and only sets bits. Both walk conflict_fields in
// order and refer to printers by position, so a result is valid only while the caller's list keeps
// its order.
template <std::size_t N>
std::uint64_t as_number(const std::array<std::uint8_t, N>& bytes) {
    std::uint64_t value = 0;
    for (const std::uint8_t byte : bytes) value = value << 8 | byte;
    return value;
}

}  // namespace

const char* conflict_field_name(conflict_field field) {
    switch (field) {
    case conflict_field::ip: return "ip";
    case conflict_field::mac: return "mac";
    case conflict_field::id: return "id";
    }
    return "";
}

std::string conflict_value(const device_info& printer, conflict_field field) {
    switch (field) {
    case conflict_field::ip: return ip_text(printer.ip);
    case conflict_field::mac: return mac_text(printer.mac);
    case conflict_field::id: return std::to_string(printer.id);
    }
    return {};
}

conflict_keys conflict_keys_of(const device_info& printer) {
    // The order must match conflict_field, because of() uses the enum value as the index. The ID
    // goes through 32 bits first, so -1 becomes 4294967295 instead of being sign-extended to 64
    // one-bits.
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
            // The text is made once per distinct number; later printers with the same number reuse
            // it.
            auto [text, added] = texts.try_emplace(keys[i].of(field));
            if (added) text->second = conflict_value(printers[i], field);
            holders[text->second].push_back(i);
        }
        for (auto& [value, indices] : holders)
            if (indices.size() > 1) conflicts.push_back({conflict_field_name(field), value, indices});
    }
    return conflicts;
}

std::vector<std::uint8_t> shared_fields(const std::vector<conflict_keys>& printers) {
    std::vector<std::uint8_t> shared(printers.size(), 0);
    std::vector<std::pair<std::uint64_t, std::size_t>> by_value(printers.size());
    for (const conflict_field field : conflict_fields) {
        for (std::size_t i = 0; i < printers.size(); ++i) by_value[i] = {printers[i].of(field), i};
        std::sort(by_value.begin(), by_value.end());
        for (std::size_t i = 0; i < by_value.size(); ++i) {
            // After the sort equal values are neighbours. Looking both ways also catches the ends
            // of a run: in 5, 7, 7 the last 7 matches only the one before it.
            const bool same_as_next = i + 1 < by_value.size() && by_value[i + 1].first == by_value[i].first;
            const bool same_as_previous = i > 0 && by_value[i - 1].first == by_value[i].first;
            if (same_as_next || same_as_previous) shared[by_value[i].second] |= 1 << static_cast<int>(field);
        }
    }
    return shared;
}

}  // namespace vornel::provisioning
