// CSV reading and the plan's own checks.
#include "plan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>

#include "protocol/text_forms.h"
#include "provisioning/messages.h"

namespace {

// Turns a plan file into checked rows, stopping at the first problem. The first line that is
// neither blank nor a # comment becomes the header; later ones are split by split_csv and matched
// to it by position. A row's settings pass the shared entry checks before its addresses are
// compared with those of earlier rows. The header may name only known_columns, and the later
// choice of a setting relies on that.
const std::vector<std::string> known_columns{"mac", "id", "ip", "mask", "gateway", "dhcp"};

// One CSV record: cells separated by commas, a cell in double quotes may hold commas and
// doubled quotes. Spaces around a cell are dropped.
std::vector<std::string> split_csv(const std::string& line) {
    // Starting with one empty cell keeps cells.back() valid from the first character on.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Must come before the single-quote case: inside quotes, a""b gives a"b, and ++i steps
        // over the second quote.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            cells.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            cells.emplace_back();
        } else if (c != '\r') {
            cells.back() += c;
        }
    }
    for (std::string& cell : cells) {
        // For a cell of spaces only, npos makes this erase everything; in the next line npos + 1
        // wraps to 0, which is harmless on an empty string.
        cell.erase(0, cell.find_first_not_of(' '));
        cell.erase(cell.find_last_not_of(' ') + 1);
    }
    return cells;
}

std::optional<bool> switch_value(std::string text) {
    // std::tolower is undefined for negative values, which bytes above 127 can be as plain char;
    // hence the unsigned parameter.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "on" || text == "true" || text == "yes" || text == "1") return true;
    if (text == "off" || text == "false" || text == "no" || text == "0") return false;
    return std::nullopt;
}

}  // namespace

// Rows are appended as they pass, so after a returned problem `rows` still holds the ones before
// it. A header without any rows below it is no problem and adds nothing.
std::optional<std::string> read_plan(const std::string& file, const std::wstring& password, std::vector<plan_row>& rows) {
    std::ifstream in(file);
    if (!in) return std::string(file).append(": cannot be read");
    const auto where = [&](int line, const std::string& column) {
        std::string place = file;
        place.append(" line ").append(std::to_string(line));
        if (!column.empty()) place.append(", column ").append(column);
        return place.append(": ");
    };
    std::vector<std::string> columns;
    std::map<std::string, int> line_of_mac, line_of_ip;
    std::string text;
    // Skipped lines count too, so messages give the line number an editor shows.
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.find_first_not_of(" \r") == std::string::npos || text[0] == '#') continue;
        std::vector<std::string> cells = split_csv(text);
        if (columns.empty()) {
            for (std::string& name : cells) {
                // Names are lowered in place one by one: mac,MAC passes at the first cell and is
                // caught at the second, when both read mac.
                std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
                if (std::find(known_columns.begin(), known_columns.end(), name) == known_columns.end())
                    return where(line, name).append("unknown column (the columns are mac, id, ip, mask, gateway, dhcp)");
                if (std::count(cells.begin(), cells.end(), name) > 1) return where(line, name).append("column given twice");
            }
            if (std::find(cells.begin(), cells.end(), "mac") == cells.end())
                return where(line, "").append("the header row names no mac column");
            columns = cells;
            continue;
        }
        if (cells.size() != columns.size())
            return where(line, "").append(std::to_string(cells.size())).append(" cells where the header has ").append(
                std::to_string(columns.size()));
        plan_row row{line, {}, {}};
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::string& column = columns[i];
            const std::string& cell = cells[i];
            // Handled before the empty-cell skip, because the MAC address identifies the row and
            // is not a setting that can be left as it is.
            if (column == "mac") {
                const auto mac = typed_text_to_mac(ansi_to_wide(cell));
                if (!mac) return where(line, column).append(wide_to_utf8(messages::bad_mac));
                row.mac = *mac;
                continue;
            }
            if (cell.empty()) continue;
            if (column == "dhcp") {
                row.settings.dhcp = switch_value(cell);
                if (!row.settings.dhcp) return where(line, column).append("takes on or off");
            } else {
                // The header check leaves gateway as the only name that can reach the last branch;
                // a new column needs its own case here.
                std::optional<std::string>& setting = column == "id" ? row.settings.id
                                                      : column == "ip" ? row.settings.ip
                                                      : column == "mask" ? row.settings.mask
                                                                         : row.settings.gateway;
                setting = cell;
            }
        }
        param_entry entry;
        entry.password_text = password;
        if (const auto problem = check_settings(row.settings, nullptr, entry)) {
            const std::string setting = field_name(problem->field);
            // The password comes from no cell, so its problem carries no file position.
            return (setting == "password" ? std::string() : where(line, setting)).append(wide_to_utf8(problem->message));
        }
        const std::string mac = wide_to_utf8(mac_to_text(row.mac.data()));
        // The key is the address rewritten in one form, so different spellings of it collide.
        // emplace keeps the existing entry, so `at` holds the earlier line.
        if (const auto [at, added] = line_of_mac.emplace(mac, line); !added)
            return where(line, "mac").append(mac).append(" is on line ").append(std::to_string(at->second)).append(" too");
        if (row.settings.ip) {
            // Dereferenced without a test, relying on check_settings above to have refused a
            // malformed address; keep that order.
            const std::string ip = wide_to_utf8(ip_to_text(typed_text_to_ip(ansi_to_wide(*row.settings.ip))->data()));
            if (const auto [at, added] = line_of_ip.emplace(ip, line); !added)
                return where(line, "ip").append(ip).append(" is given on line ").append(std::to_string(at->second)).append(
                    " too");
        }
        rows.push_back(row);
    }
    if (columns.empty()) return std::string(file).append(": no header row");
    return std::nullopt;
}
