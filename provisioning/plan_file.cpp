// CSV reading and the plan's own checks.
#include "provisioning/plan_file.h"

#include <algorithm>
#include <map>
#include <optional>

#include "protocol/text_forms.h"
#include "provisioning/bounded_lines.h"
#include "provisioning/excerpt.h"
#include "provisioning/messages.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

namespace {

// Reads a CSV plan into rows, or stops at the first problem and returns that instead of any rows.
// read_plan takes lines from bounded_lines, whose status reports oversized or unreadable input;
// the first line that is neither blank nor a # comment is the header. Each later one passes
// through split_csv, read_cells and check_row in that order, since each step relies on the one
// before. Two maps remember where a MAC or IP address first appeared, and describe turns a problem
// into the sentence shown to the user.
const std::vector<std::string> known_columns{"mac", "id", "ip", "mask", "gateway", "dhcp"};

// One CSV record: cells separated by commas, a cell in double quotes may hold commas and
// doubled quotes. Spaces around a cell are dropped. False when a quote is left open.
bool split_csv(const std::string& line, std::vector<std::string>& cells) {
    // Clears the cells of the previous line and opens the first one, so cells.back() is valid from
    // the start; "a,,b" gives three cells, the middle one empty.
    cells.assign(1, std::string());
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Must be tested before the single quote below, which would otherwise close the cell.
        // Inside quotes, "" adds one quote and the extra ++i skips its partner, so "a ""b""" reads
        // as a "b".
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            cells.back() += '"';
            ++i;
        } else if (c == '"') {
            // A quote toggles the state wherever it stands in a cell, so ab"c,d"e is the single
            // cell abc,de.
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    for (std::string& cell : cells) {
        // For a cell of spaces only, the first search gives npos and the erase empties the cell;
        // the second then gives npos, and npos + 1 wraps to 0, which is harmless. The quotes are
        // gone by now, so spaces just inside them are dropped too. Tabs stay.
        cell.erase(0, cell.find_first_not_of(' '));
        cell.erase(cell.find_last_not_of(' ') + 1);
    }
    return !quoted;
}

// Only ASCII letters: the column names and switch words are ASCII, whatever the codeset.
std::string ascii_lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    return text;
}

std::optional<bool> switch_value(const std::string& text) {
    const std::string word = ascii_lower(text);
    if (word == "on" || word == "true" || word == "yes" || word == "1") return true;
    if (word == "off" || word == "false" || word == "no" || word == "0") return false;
    return std::nullopt;
}

// A setting's value refused: the entry check's message, and what the field takes.
plan_problem refused_value(int line, entry_field field, const std::string& value, const std::wstring& message) {
    return plan_problem{line, field_key(field), excerpt(value), wide_to_utf8(message), field_rule(field)};
}

std::optional<plan_problem> reading_problem(bounded_lines::status status, int line) {
    switch (status) {
    case bounded_lines::status::line:
    case bounded_lines::status::end: return std::nullopt;
    case bounded_lines::status::too_long:
        return plan_problem{line, "", "", "longer than " + std::to_string(plan_max_line_bytes) + " bytes"};
    case bounded_lines::status::too_large:
        return plan_problem{0, "", "",
                            "larger than " + std::to_string(plan_max_bytes / (std::size_t{1024} * 1024)) + " MiB"};
    case bounded_lines::status::nul: return plan_problem{line, "", "", "not a text file (a NUL byte)"};
    case bounded_lines::status::unreadable: return plan_problem{0, "", "", "cannot be read"};
    }
    return std::nullopt;
}

// The header's cells become the column names, in lower case.
std::optional<plan_problem> read_header(int line, std::vector<std::string>& cells) {
    // All names are lowered before any is checked, so that "IP" and "ip" in one header count as
    // the same column given twice.
    for (std::string& name : cells) name = ascii_lower(name);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string& name = cells[i];
        if (name.empty()) return plan_problem{line, "", "", "column " + std::to_string(i + 1) + " has no name"};
        if (std::find(known_columns.begin(), known_columns.end(), name) == known_columns.end())
            return plan_problem{line, excerpt(name), "",
                                "unknown column (the columns are mac, id, ip, mask, gateway, dhcp)"};
        if (std::count(cells.begin(), cells.end(), name) > 1) return plan_problem{line, name, "", "column given twice"};
    }
    if (std::find(cells.begin(), cells.end(), "mac") == cells.end())
        return plan_problem{line, "", "", "the header row names no mac column"};
    return std::nullopt;
}

// A row's cells, each by its column, into `row`: the forms that need no entry check.
std::optional<plan_problem> read_cells(int line, const std::vector<std::string>& columns,
                                       const std::vector<std::string>& cells, plan_row& row) {
    // Equal counts are what make columns[i] below valid for every cell.
    if (cells.size() != columns.size())
        return plan_problem{
            line, "", "",
            std::to_string(cells.size()) + " cells where the header has " + std::to_string(columns.size())};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string& column = columns[i];
        const std::string& cell = cells[i];
        if (column == "mac") {
            // Bytes that are not text in the codeset and text that is no usable MAC address end in
            // the same refusal. This branch comes before the empty-cell test, so an empty mac cell
            // is refused and not skipped.
            const auto wide = locale_to_wide_exact(cell);
            const auto mac = wide ? typed_printer_mac(*wide) : std::nullopt;
            if (!mac) return refused_value(line, entry_field::mac, cell, messages::bad_mac);
            row.mac = *mac;
        } else if (cell.empty()) {
            // An empty cell leaves its setting without a value, the same as if the column were
            // absent.
            continue;
        } else if (column == "dhcp") {
            row.settings.dhcp = switch_value(cell);
            if (!row.settings.dhcp)
                return plan_problem{line, column, excerpt(cell), "takes on or off",
                                    "on/off, true/false, yes/no or 1/0, any case"};
        } else {
            // The last alternative stands for gateway only because read_header admits no other
            // names. A new entry in known_columns needs its own branch here, or its cells would
            // overwrite the gateway.
            std::optional<std::string>& setting = column == "id"     ? row.settings.id
                                                  : column == "ip"   ? row.settings.ip
                                                  : column == "mask" ? row.settings.mask
                                                                     : row.settings.gateway;
            setting = cell;
        }
    }
    return std::nullopt;
}

// The row's settings through the entry checks, with the stand-ins for what the printer holds.
std::optional<plan_problem> check_row(const plan_row& row, const std::wstring& password) {
    param_entry entry;
    // This copy of the password is wiped by the entry's destructor on either return.
    entry.password_text = password;
    const auto problem = check_settings(row.settings, nullptr, entry);
    if (!problem) return std::nullopt;
    return refused_value(row.line, problem->field, typed_value(row.settings, problem->field), problem->message);
}

}  // namespace

std::variant<std::vector<plan_row>, plan_problem> read_plan(std::istream& in, const std::wstring& password) {
    if (!in) return plan_problem{0, "", "", "cannot be read"};
    // The password goes with every row: checked once, alone, before the rows (stand-ins pass).
    if (auto problem = check_row(plan_row{0, {}, {}}, password)) return *problem;
    bounded_lines lines(in, plan_max_line_bytes, plan_max_bytes);
    std::vector<std::string> columns;
    std::vector<plan_row> rows;
    std::map<mac_bytes, int> line_of_mac;
    std::map<ipv4_bytes, int> line_of_ip;
    std::string text;
    std::vector<std::string> cells;
    for (auto status = lines.next(text); status != bounded_lines::status::end; status = lines.next(text)) {
        const int line = lines.line_number();
        if (auto problem = reading_problem(status, line)) return *problem;
        const auto first = text.find_first_not_of(" \t");
        // A # starts a comment only as the first character after blanks; later in a line it is
        // ordinary cell text.
        if (first == std::string::npos || text[first] == '#') continue;
        if (!split_csv(text, cells)) return plan_problem{line, "", excerpt(text), "a quote is not closed"};
        // Empty columns mean that no header has been read yet; read_header insists on a mac
        // column, so they cannot stay empty after it succeeds.
        if (columns.empty()) {
            if (auto problem = read_header(line, cells)) return *problem;
            columns = cells;
            continue;
        }
        // Tested before the row is parsed, so exactly plan_max_rows rows are accepted and the next
        // one is refused. The header, comments and blank lines do not count.
        if (rows.size() == plan_max_rows)
            return plan_problem{0, "", "", "more than " + std::to_string(plan_max_rows) + " printer rows"};
        plan_row row{line, {}, {}};
        if (auto problem = read_cells(line, columns, cells, row)) return *problem;
        if (auto problem = check_row(row, password)) return *problem;
        // emplace leaves an existing entry alone, so on a duplicate `at` still holds the earlier
        // line. The key is the parsed bytes, so two spellings of one address collide.
        if (const auto [at, added] = line_of_mac.emplace(row.mac, line); !added)
            return plan_problem{line, "mac", wide_to_utf8(mac_to_text(row.mac.data())),
                                "also on line " + std::to_string(at->second)};
        if (row.settings.ip) {
            // Both dereferences rely on check_row having accepted this row's IP text, so this must
            // stay after that call.
            const ipv4_bytes ip = *typed_text_to_ip(*locale_to_wide_exact(*row.settings.ip));
            if (const auto [at, added] = line_of_ip.emplace(ip, line); !added)
                return plan_problem{line, "ip", wide_to_utf8(ip_to_text(ip.data())),
                                    "also given on line " + std::to_string(at->second)};
        }
        // The row is moved from here, so the duplicate checks that read it have to come first.
        rows.push_back(std::move(row));
    }
    // Tells an input without a header from one with a header and no rows, which returns an empty
    // list.
    if (columns.empty()) return plan_problem{0, "", "", "no header row"};
    return rows;
}

std::string describe(const plan_problem& p, const std::string& file_name) {
    std::string text = file_name == "-" ? "standard input" : file_name;
    if (p.line > 0) text += " line " + std::to_string(p.line);
    if (!p.column.empty()) text += (p.line > 0 ? ", column " : ": ") + p.column;
    text += ": ";
    if (!p.value.empty()) text += "\"" + p.value + "\": ";
    text += p.message;
    if (!p.allowed.empty()) text += " (allowed: " + p.allowed + ")";
    return text;
}

}  // namespace vornel::provisioning
