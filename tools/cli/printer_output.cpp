// Text, CSV, TSV and JSON forms of printer records, from the same text forms the list shows.
#include "printer_output.h"

#include <algorithm>
#include <cstdio>

#include "protocol/text_forms.h"

// Turns device records into strings or JSON and writes rows to standard output. The address
// helpers feed both record_json and record_fields, so an address reads the same in each form.
// record_fields and record_columns are parallel lists that record_summary joins by index, so a
// change to one must be made in the other at the same position.
std::string ip_text(const ipv4_bytes& address) { return wide_to_utf8(ip_to_text(address.data())); }

std::string mac_text(const mac_bytes& mac) { return wide_to_utf8(mac_to_text(mac.data())); }

nlohmann::ordered_json record_json(const device_info& d) {
    // Unlike record_fields, this keeps the ID a number and DHCP a boolean. The ordered type writes
    // the keys in the order given here.
    return {{"id", d.id},         {"ip", ip_text(d.ip)},   {"mask", ip_text(d.mask)},
            {"gateway", ip_text(d.gateway)}, {"mac", mac_text(d.mac)}, {"dhcp", d.dhcp != 0}};
}

const std::vector<std::string> record_columns{"id", "ip", "mac", "mask", "gateway", "dhcp"};

std::vector<std::string> record_fields(const device_info& d) {
    return {std::to_string(d.id), ip_text(d.ip), mac_text(d.mac), ip_text(d.mask), ip_text(d.gateway),
            d.dhcp ? "on" : "off"};
}

namespace {

// CSV cells are quoted when they hold a separator, a quote or a line break.
std::string csv_cell(const std::string& cell) {
    // Quotes inside a quoted cell are doubled: a"b,c becomes "a""b,c". Other cells go out
    // unchanged.
    if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (const char c : cell) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

void print_rows(output_format format, const std::vector<std::string>& header,
                const std::vector<std::vector<std::string>>& rows) {
    // Pointers let the header and rows share one loop without being copied.
    std::vector<const std::vector<std::string>*> all{&header};
    for (const auto& row : rows) all.push_back(&row);
    if (format == output_format::csv || format == output_format::tsv) {
        for (const auto* row : all) {
            std::string line;
            for (std::size_t i = 0; i < row->size(); ++i) {
                if (i) line += format == output_format::csv ? ',' : '\t';
                line += format == output_format::csv ? csv_cell((*row)[i]) : (*row)[i];
            }
            std::printf("%s\n", line.c_str());
        }
        return;
    }
    // One width per header column, measured in bytes, so a row should have no more cells than the
    // header.
    std::vector<std::size_t> widths(header.size(), 0);
    for (const auto* row : all)
        for (std::size_t i = 0; i < row->size() && i < widths.size(); ++i) widths[i] = std::max(widths[i], (*row)[i].size());
    for (const auto* row : all) {
        std::string line;
        for (std::size_t i = 0; i < row->size(); ++i) {
            line += (*row)[i];
            // Pads to the column's width plus two spaces: in a column 4 wide, "ip" gets 4 spaces.
            // The last cell gets none, so lines don't end in padding.
            if (i + 1 < row->size()) line.append(widths[i] - (*row)[i].size() + 2, ' ');
        }
        std::printf("%s\n", line.c_str());
    }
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
