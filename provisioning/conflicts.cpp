// Grouping printers by the values they share.
#include "provisioning/conflicts.h"

#include <map>

#include "protocol/text_forms.h"

std::vector<conflict> find_conflicts(const std::vector<device_info>& printers) {
    std::vector<conflict> conflicts;
    const auto group = [&](const char* field, auto value_of) {
        std::map<std::string, std::vector<std::size_t>> holders;
        for (std::size_t i = 0; i < printers.size(); ++i) holders[value_of(printers[i])].push_back(i);
        for (auto& [value, indices] : holders)
            if (indices.size() > 1) conflicts.push_back({field, value, indices});
    };
    group("ip", [](const device_info& d) { return wide_to_utf8(ip_to_text(d.ip.data())); });
    group("mac", [](const device_info& d) { return wide_to_utf8(mac_to_text(d.mac.data())); });
    group("id", [](const device_info& d) { return std::to_string(d.id); });
    return conflicts;
}
