// Text and JSON forms of printer records, from the same text forms the list shows.
#include "printer_output.h"

#include <cstdio>

#include "core/text_forms.h"

namespace {
std::string text(const std::wstring& wide) { return wide_to_utf8(wide); }
}  // namespace

std::string record_line(const device_info& d) {
    char line[160];
    std::snprintf(line, sizeof line, "%-11d %-15s %-17s %-15s %-15s %s", d.id, text(ip_to_text(d.ip.data())).c_str(),
                  text(mac_to_text(d.mac.data())).c_str(), text(ip_to_text(d.mask.data())).c_str(),
                  text(ip_to_text(d.gateway.data())).c_str(), d.dhcp ? "dhcp" : "static");
    return line;
}

std::string record_json(const device_info& d) {
    // Every value is digits, dots or hexadecimal pairs: nothing needs escaping.
    char object[192];
    std::snprintf(object, sizeof object, R"({"id":%d,"ip":"%s","mask":"%s","gateway":"%s","mac":"%s","dhcp":%d})", d.id,
                  text(ip_to_text(d.ip.data())).c_str(), text(ip_to_text(d.mask.data())).c_str(),
                  text(ip_to_text(d.gateway.data())).c_str(), text(mac_to_text(d.mac.data())).c_str(), d.dhcp ? 1 : 0);
    return object;
}

std::string records_json(const std::vector<const device_info*>& devices) {
    std::string out = "[";
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (i) out += ',';
        out += record_json(*devices[i]);
    }
    out += ']';
    return out;
}
