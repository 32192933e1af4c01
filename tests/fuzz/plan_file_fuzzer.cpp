// Fuzzes plan reading with any bytes as a plan file, in the UTF-8 locale the programs run in:
// a plan is either taken, each row passing the entry checks and agreeing with a plain model of
// the file's lines, or refused at a line the file has (line 0 only for the plan as a whole).
#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/text_forms.h"
#include "provisioning/excerpt.h"
#include "provisioning/plan_file.h"

using namespace vornel::protocol;
using namespace vornel::provisioning;

namespace {

void require(bool property) {
    if (!property) std::abort();
}

const std::wstring password = L"Vornel01";

// The file's lines as the model sees them: split at "\n", one "\r" before it dropped, a UTF-8
// byte order mark at the very start dropped; the last line may lack its end.
struct model_plan {
    std::vector<std::string> lines;  // lines[0] is line 1
    int first_unreadable = 0;        // the first line with a NUL byte or over the length limit
    std::vector<int> content;        // lines neither blank nor comments, the header first
};

model_plan model_of(std::string_view input) {
    model_plan plan;
    if (input.starts_with("\xEF\xBB\xBF")) input.remove_prefix(3);
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\n'), input.size());
        std::string line(input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
        if (line.ends_with('\r')) line.pop_back();
        plan.lines.push_back(std::move(line));
    }
    for (std::size_t i = 0; i < plan.lines.size(); ++i) {
        const std::string& line = plan.lines[i];
        const int number = static_cast<int>(i + 1);
        if (!plan.first_unreadable && (line.size() > plan_max_line_bytes || line.find('\0') != std::string::npos))
            plan.first_unreadable = number;
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] != '#') plan.content.push_back(number);
    }
    return plan;
}

// An unquoted line's cells: split at commas, spaces around each dropped.
std::vector<std::string> plain_cells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        cells.push_back(line.substr(start, comma - start));
    cells.push_back(line.substr(start));
    for (std::string& cell : cells) {
        const auto first = cell.find_first_not_of(' ');
        cell = first == std::string::npos ? std::string() : cell.substr(first, cell.find_last_not_of(' ') - first + 1);
    }
    return cells;
}

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::optional<std::wstring> text_of(const std::string& bytes) { return locale_to_wide_exact(bytes); }

// Strict UTF-8 decoding: no overlong forms, no surrogates, nothing past U+10FFFF.
std::optional<std::vector<char32_t>> code_points(const std::string& text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (!length || i + length > text.size()) return std::nullopt;
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = c << 6 | (next & 0x3F);
        }
        constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        points.push_back(c);
        i += length;
    }
    return points;
}

bool control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// A quotation from the file in a problem: UTF-8, no control character, cut short.
void require_quotation(const std::string& text) {
    const auto points = code_points(text);
    require(points && points->size() <= excerpt_length + 1);
    require(std::none_of(points->begin(), points->end(), control));
}

void check_refusal(const plan_problem& p, const model_plan& model) {
    const int lines = static_cast<int>(model.lines.size());
    require(p.line >= 0 && p.line <= lines);
    if (p.line == 0) {
        // Only what concerns the plan as a whole has no line; the password given is good.
        require(p.message == "no header row" || p.message.starts_with("larger than ") ||
                p.message.starts_with("more than "));
        require(p.column.empty() && p.value.empty());
    }
    if (model.first_unreadable) require(p.line >= 1 && p.line <= model.first_unreadable);
    // No header row exactly when every line that can be read is blank or a comment.
    if (!model.first_unreadable) require((p.message == "no header row") == model.content.empty());
    require_quotation(p.column);
    require_quotation(p.value);
    require(code_points(p.message) && code_points(p.allowed));
    const std::string line = describe(p, "plan.csv");
    require(code_points(line) && line.find('\n') == std::string::npos);
}

// What each row holds: a unicast MAC address, and each setting given passing the entry checks
// that the parameter dialog applies, with the password the plan is read with.
void check_row(const plan_row& row) {
    const mac_bytes& mac = row.mac;
    require(!(mac[0] & 1) && mac != mac_bytes{});
    const typed_settings& s = row.settings;
    require(!s.mac);
    for (const auto* address : {&s.ip, &s.mask, &s.gateway}) {
        if (!*address) continue;
        const auto wide = text_of(**address);
        require(wide && typed_text_to_ip(*wide));
    }
    if (s.id) require(!s.id->empty() && text_of(*s.id));
    param_entry entry;
    entry.password_text = password;
    require(!check_settings(s, nullptr, entry));
    require(entry.new_id != 0);
}

// An unquoted row's cells, each by its unquoted header's column, against what the row holds.
void check_cells(const plan_row& row, const std::vector<std::string>& columns, const std::string& line) {
    const std::vector<std::string> cells = plain_cells(line);
    require(cells.size() == columns.size());
    const typed_settings& s = row.settings;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string& cell = cells[i];
        const std::string& column = columns[i];
        if (column == "mac") {
            const auto wide = text_of(cell);
            require(wide && typed_text_to_mac(*wide) == row.mac);
        } else if (column == "dhcp") {
            const std::string word = lower(cell);
            const bool on = word == "on" || word == "true" || word == "yes" || word == "1";
            const bool off = word == "off" || word == "false" || word == "no" || word == "0";
            require(cell.empty() ? !s.dhcp : s.dhcp && (on || off) && *s.dhcp == on);
        } else {
            const auto& value = column == "id" ? s.id : column == "ip" ? s.ip : column == "mask" ? s.mask : s.gateway;
            require(cell.empty() ? !value : value == cell);
        }
    }
}

void check_plan(const std::vector<plan_row>& rows, const model_plan& model) {
    require(!model.first_unreadable);
    require(!model.content.empty() && rows.size() == model.content.size() - 1 && rows.size() <= plan_max_rows);
    const std::string& header = model.lines[model.content[0] - 1];
    std::vector<std::string> columns;
    if (header.find('"') == std::string::npos) {
        for (const std::string& cell : plain_cells(header)) columns.push_back(lower(cell));
        const std::set<std::string> distinct(columns.begin(), columns.end());
        const std::set<std::string> known{"mac", "id", "ip", "mask", "gateway", "dhcp"};
        require(distinct.size() == columns.size() && distinct.contains("mac") &&
                std::includes(known.begin(), known.end(), distinct.begin(), distinct.end()));
    }
    std::set<mac_bytes> macs;
    std::set<ipv4_bytes> ips;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const plan_row& row = rows[i];
        require(row.line == model.content[i + 1]);
        check_row(row);
        require(macs.insert(row.mac).second);
        if (row.settings.ip) require(ips.insert(*typed_text_to_ip(*text_of(*row.settings.ip))).second);
        const std::string& line = model.lines[row.line - 1];
        if (!columns.empty() && line.find('"') == std::string::npos) check_cells(row, columns, line);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const model_plan model = model_of(input);
    std::istringstream in(input);
    const auto plan = read_plan(in, password);
    if (const auto* problem = std::get_if<plan_problem>(&plan))
        check_refusal(*problem, model);
    else
        check_plan(std::get<std::vector<plan_row>>(plan), model);
    return 0;
}
