// Text forms of records, from the same address and MAC forms the list shows.
#include "provisioning/record_text.h"

#include <cwchar>

#include "protocol/text_forms.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

// Records become text through one list of fields: `record_fields` gives its strings in the order
// of `record_columns`, and summaries, differences and CSV lines pair the two by index. A column
// added to one must be added to the other at the same place. Addresses are converted to UTF-8
// here, except in `printer_message`, which stays wide.
std::string ip_text(const ipv4_bytes& address) { return wide_to_utf8(ip_to_text(address.data())); }

std::string mac_text(const mac_bytes& mac) { return wide_to_utf8(mac_to_text(mac.data())); }

const std::vector<std::string> record_columns{"id", "ip", "mac", "mask", "gateway", "dhcp"};

std::vector<std::string> record_fields(const device_info& d) {
    return {std::to_string(d.id), ip_text(d.ip),      mac_text(d.mac),
            ip_text(d.mask),      ip_text(d.gateway), d.dhcp ? "on" : "off"};
}

std::string record_summary(const device_info& d) {
    const auto fields = record_fields(d);
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) line += ", ";
        line.append(record_columns[i]).append(" ").append(fields[i]);
    }
    return line;
}

std::string differences(const device_info& before, const device_info& after) {
    const auto from = record_fields(before), to = record_fields(after);
    std::string text;
    for (std::size_t i = 0; i < from.size(); ++i) {
        // Only the listed fields are compared, as text, so a changed password does not show.
        if (from[i] == to[i]) continue;
        // Tests the text, not `i`, because earlier fields may have been skipped as equal.
        if (!text.empty()) text.append(", ");
        text.append(record_columns[i]).append(" ").append(from[i]).append(" -> ").append(to[i]);
    }
    return text;
}

std::string csv_line(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        const std::string& cell = cells[i];
        if (cell.find_first_of(",\"\r\n") == std::string::npos) {
            line += cell;
            continue;
        }
        line += '"';
        for (const char c : cell) {
            // A quote inside a quoted cell is doubled: a"b is written as "a""b".
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

std::string records_csv(const std::vector<device_info>& printers) {
    std::string text = csv_line(record_columns) + '\n';
    for (const device_info& printer : printers) text.append(csv_line(record_fields(printer))).append("\n");
    return text;
}

std::wstring printer_message(const wchar_t* format, const device_info& printer) {
    const std::wstring addresses = ip_to_text(printer.ip.data()) + L", " + mac_to_text(printer.mac.data());
    // The 16 spare characters cover the longest ID, -2147483648 with 11, and the terminating null.
    std::wstring text(std::wcslen(format) + addresses.size() + 16, L'\0');
    const int length = std::swprintf(text.data(), text.size(), format, printer.id, addresses.c_str());
    // Cuts the unused rest; a failed format returns a negative length and gives an empty message.
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return text;
}

}  // namespace vornel::provisioning
