// Plans read from text: the rows taken, every refusal with its place, and the limits that stop
// a wrong input early.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <streambuf>

#include "protocol/text_forms.h"
#include "provisioning/messages.h"
#include "provisioning/plan_file.h"

using namespace vornel::protocol;
using namespace vornel::provisioning;

namespace {

using namespace std::string_literals;

// Eight characters, a length read_plan accepts, so cases that are not about the password get past
// its check.
const std::wstring good_password = L"12345678";
// The UTF-8 bytes of the one character that follows a quoted value cut after 40 characters.
const std::string ellipsis = "\xE2\x80\xA6";

// "02-00-00-XX-XX-XX\n" for the n-th printer: a distinct unicast address for each.
std::string mac_line(std::size_t n) {
    // Room for 17 characters of address, the line end and the closing zero. The number fills the
    // last three bytes, so 258, which is 0x000102, gives 02-00-00-00-01-02. Each line is 18 bytes
    // long, a length the endless_rows limit counts on.
    char text[20];
    std::snprintf(text, sizeof text, "02-00-00-%02X-%02X-%02X\n", static_cast<unsigned>(n >> 16 & 0xFF),
                  static_cast<unsigned>(n >> 8 & 0xFF), static_cast<unsigned>(n & 0xFF));
    return text;
}

std::string plan_of_rows(std::size_t count) {
    std::string text = "mac\n";
    for (std::size_t n = 0; n < count; ++n) text += mac_line(n);
    return text;
}

// One printer's row, then comment lines up to exactly `size` bytes.
std::string padded_plan(std::size_t size) {
    // These two lines are 28 bytes long, so a smaller size would still give 28.
    std::string text = "mac,id\n02-00-00-00-00-05,75\n";
    while (text.size() < size) {
        // Each filler line has at most 4001 bytes with its line end, which keeps it below the
        // 4096-byte line limit so that only the total size is tested.
        const std::size_t n = std::min<std::size_t>(size - text.size(), 4001);
        // A comment needs two bytes, the # and the line end, so a single missing byte becomes a
        // blank line; n - 2 would wrap round there. A size of 4030 leaves 4002 bytes to fill: one
        // comment of 4001 bytes, then one blank line.
        text += n == 1 ? std::string("\n") : "#" + std::string(n - 2, 'x') + "\n";
    }
    return text;
}

// A setting's value refused, as the entry checks word it.
plan_problem refused(int line, entry_field field, std::string value, const wchar_t* message) {
    // Takes the column name, message and rule from the same sources as the entry checks, so
    // rewording a message does not break these cases. The message is wide text there and UTF-8 in
    // a plan_problem.
    return {line, field_key(field), std::move(value), wide_to_utf8(message), field_rule(field)};
}

std::string shown(const plan_row& row) {
    std::string text = "line " + std::to_string(row.line) + " " + wide_to_utf8(mac_to_text(row.mac.data()));
    // A setting with no value is left out of the text, which is how a case shows that an empty
    // cell asks for nothing.
    const auto add = [&](const char* name, const std::optional<std::string>& value) {
        if (value) text += std::string(" ") + name + "=" + *value;
    };
    add("id", row.settings.id);
    add("ip", row.settings.ip);
    add("mask", row.settings.mask);
    add("gateway", row.settings.gateway);
    add("new_mac", row.settings.mac);
    // The first test asks whether the cell was filled, the second which way, so "off" stays
    // distinct from an empty cell.
    if (row.settings.dhcp) text += *row.settings.dhcp ? " dhcp=on" : " dhcp=off";
    return text;
}

// Checks each part separately, so a failure shows whether the place, the quoted value or the
// wording is wrong.
void expect_problem(const plan_problem& got, const plan_problem& expected) {
    EXPECT_EQ(got.line, expected.line);
    EXPECT_EQ(got.column, expected.column);
    EXPECT_EQ(got.value, expected.value);
    EXPECT_EQ(got.message, expected.message);
    EXPECT_EQ(got.allowed, expected.allowed);
}

// The name becomes part of the test's name, so it must be unique within its suite and hold only
// letters, digits and underscores.
struct good_case {
    const char* name;
    std::string input;
    std::vector<std::string> rows;  // as shown()
};

// GoogleTest finds this by the parameter's type and prints the name instead of the raw bytes of
// the struct. It has to stay in the same namespace as the type.
void PrintTo(const good_case& c, std::ostream* os) { *os << c.name; }

class GoodPlan : public ::testing::TestWithParam<good_case> {};

INSTANTIATE_TEST_SUITE_P(
    Plans, GoodPlan,
    ::testing::Values(
        good_case{"one_setting", "mac,id\n02-00-00-00-00-05,75\n", {"line 2 02-00-00-00-00-05 id=75"}},
        good_case{"every_column_any_case_with_spaces",
                  "MAC, Id ,IP,mask,Gateway,DHCP\n 02:00:00:00:00:05 , 75 ,10.77.0.155,255.255.255.0,10.77.0.1,off\n",
                  {"line 2 02-00-00-00-00-05 id=75 ip=10.77.0.155 mask=255.255.255.0 gateway=10.77.0.1 dhcp=off"}},
        good_case{"empty_cells_keep_the_printers_values",
                  "mac,id,ip,mask,gateway,dhcp\n02-00-00-00-00-05,,,,,\n",
                  {"line 2 02-00-00-00-00-05"}},
        good_case{"byte_order_mark",
                  "\xEF\xBB\xBFmac,ip\n02-00-00-00-00-05,10.77.0.155\n",
                  {"line 2 02-00-00-00-00-05 ip=10.77.0.155"}},
        good_case{"comments_and_blank_lines_keep_line_numbers",
                  "# site 1\n\n   # indented\nmac,id\n\t# after a tab\n02-00-00-00-00-05,75\n   \n#,,,\n",
                  {"line 6 02-00-00-00-00-05 id=75"}},
        // As search and the window's export print an ID: the same 32 bits.
        good_case{"negative_id_as_listed", "mac,id\n02-00-00-00-00-05,-5\n", {"line 2 02-00-00-00-00-05 id=-5"}},
        good_case{"crlf_line_ends", "mac,id\r\n02-00-00-00-00-05,75\r\n", {"line 2 02-00-00-00-00-05 id=75"}},
        good_case{"no_line_end_at_the_end", "mac,id\n02-00-00-00-00-05,75", {"line 2 02-00-00-00-00-05 id=75"}},
        good_case{
            "quoted_cells", "\"mac\",\"id\"\n\"02-00-00-00-00-05\",\" 75\"\n", {"line 2 02-00-00-00-00-05 id=75"}},
        good_case{"dhcp_words",
                  "mac,dhcp\n02-00-00-00-00-01,on\n02-00-00-00-00-02,OFF\n02-00-00-00-00-03,True\n"
                  "02-00-00-00-00-04,false\n02-00-00-00-00-05,yes\n02-00-00-00-00-06,No\n02-00-00-00-00-07,1\n"
                  "02-00-00-00-00-08,0\n",
                  {"line 2 02-00-00-00-00-01 dhcp=on", "line 3 02-00-00-00-00-02 dhcp=off",
                   "line 4 02-00-00-00-00-03 dhcp=on", "line 5 02-00-00-00-00-04 dhcp=off",
                   "line 6 02-00-00-00-00-05 dhcp=on", "line 7 02-00-00-00-00-06 dhcp=off",
                   "line 8 02-00-00-00-00-07 dhcp=on", "line 9 02-00-00-00-00-08 dhcp=off"}},
        good_case{"header_alone", "mac,ip\n", {}},
        good_case{"line_of_the_longest_length",
                  "mac,id\n#" + std::string(4095, 'x') + "\n02-00-00-00-00-05,75\n",
                  {"line 3 02-00-00-00-00-05 id=75"}},
        good_case{"longest_line_with_crlf",
                  "mac,id\r\n#" + std::string(4095, 'x') + "\r\n02-00-00-00-00-05,75\r\n",
                  {"line 3 02-00-00-00-00-05 id=75"}},
        good_case{"largest_input", padded_plan(plan_max_bytes), {"line 2 02-00-00-00-00-05 id=75"}},
        good_case{"most_rows", plan_of_rows(plan_max_rows),
                  [] {
                      std::vector<std::string> rows;
                      // Builds the expected text from the same mac_line as the input; the first 17
                      // characters drop its line end.
                      for (std::size_t n = 0; n < plan_max_rows; ++n)
                          rows.push_back("line " + std::to_string(n + 2) + " " + mac_line(n).substr(0, 17));
                      return rows;
                  }()}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_P(GoodPlan, GivesEachPrinterItsRow) {
    const good_case& c = GetParam();
    std::istringstream in(c.input);
    const auto plan = read_plan(in, good_password);
    // Leaves the test with the reader's own explanation. Going on would make std::get throw, since
    // the result holds a problem and no rows.
    if (const auto* problem = std::get_if<plan_problem>(&plan)) FAIL() << describe(*problem, "plan.csv");
    std::vector<std::string> rows;
    for (const plan_row& row : std::get<std::vector<plan_row>>(plan)) rows.push_back(shown(row));
    // Compares the whole list, so an extra, missing or reordered row fails as well as a wrong one.
    EXPECT_EQ(rows, c.rows);
}

struct refused_case {
    const char* name;
    std::string input;
    plan_problem problem;
    // Cases about the file leave this out and get the good password. The length is counted in
    // bytes, not characters: seven digits and an é are eight characters but nine bytes in UTF-8.
    // In each password case the expected value is empty, so the password itself never reaches a
    // message.
    std::wstring password = good_password;
};

void PrintTo(const refused_case& c, std::ostream* os) { *os << c.name; }

class RefusedPlan : public ::testing::TestWithParam<refused_case> {};

// Shared by the three unknown column cases; they differ only in how the column's name is shown.
const std::string unknown = "unknown column (the columns are mac, id, ip, mask, gateway, dhcp)";
const std::string two_ips = "mac,ip\n02-00-00-00-00-05,10.77.0.150\n";

// The NUL case is split into two literals because \0 followed directly by 5 would be read as one
// octal escape, and it needs the s suffix because a plain literal would end at the NUL. Quoted
// values are made printable first: the escape byte appears as the text \x1B, and 100 letters are
// cut to 40 and an ellipsis. Repeated values are compared by meaning, so 02:00:00:00:00:05 repeats
// 02-00-00-00-00-05. The last case has an empty input as well as a short password, and the
// password is the problem reported.
INSTANTIATE_TEST_SUITE_P(
    Plans, RefusedPlan,
    ::testing::Values(
        // The whole input.
        refused_case{"empty", "", {0, "", "", "no header row"}},
        refused_case{"only_comments_and_blank_lines", "# nothing yet\n\n  # really\n", {0, "", "", "no header row"}},
        refused_case{"nul_byte",
                     "mac,id\n02-00-00-00-00-05,7\0"
                     "5\n"s,
                     {2, "", "", "not a text file (a NUL byte)"}},
        refused_case{"nul_byte_first", std::string(1, '\0'), {1, "", "", "not a text file (a NUL byte)"}},
        refused_case{"line_one_byte_too_long",
                     "mac,id\n#" + std::string(4096, 'x') + "\n",
                     {2, "", "", "longer than 4096 bytes"}},
        refused_case{"line_too_long_even_with_crlf",
                     "mac,id\r\n#" + std::string(4096, 'x') + "\r\n",
                     {2, "", "", "longer than 4096 bytes"}},
        refused_case{"line_too_long_at_the_end",
                     "mac,id\n02-00-00-00-00-05," + std::string(5000, '7'),
                     {2, "", "", "longer than 4096 bytes"}},
        refused_case{"input_one_byte_too_large", padded_plan(plan_max_bytes + 1), {0, "", "", "larger than 4 MiB"}},
        refused_case{"one_row_too_many", plan_of_rows(plan_max_rows + 1), {0, "", "", "more than 10000 printer rows"}},
        // The header.
        refused_case{"unknown_column", "mac,colour\n02-00-00-00-00-05,red\n", {1, "colour", "", unknown}},
        refused_case{"unknown_column_with_a_terminal_escape", "mac,\x1B[31mred\n", {1, "\\x1B[31mred", "", unknown}},
        refused_case{"unknown_column_cut_short",
                     "mac," + std::string(100, 'z') + "\n",
                     {1, std::string(40, 'z') + ellipsis, "", unknown}},
        refused_case{"column_given_twice", "mac,ip,IP\n", {1, "ip", "", "column given twice"}},
        refused_case{"column_without_name", "mac,,ip\n", {1, "", "", "column 2 has no name"}},
        refused_case{"comma_after_the_last_column", "mac,ip,\n", {1, "", "", "column 3 has no name"}},
        refused_case{"no_mac_column", "ip\n10.77.0.150\n", {1, "", "", "the header row names no mac column"}},
        refused_case{"quote_left_open_in_the_header", "mac,\"id\n", {1, "", "mac,\"id", "a quote is not closed"}},
        // A row's shape and cells.
        refused_case{"short_row", "mac,id\n02-00-00-00-00-05\n", {2, "", "", "1 cells where the header has 2"}},
        refused_case{"long_row", "mac,id\n02-00-00-00-00-05,7,8\n", {2, "", "", "3 cells where the header has 2"}},
        refused_case{"quote_left_open",
                     "mac,id\n\"02-00-00-00-00-05,75\n",
                     {2, "", "\"02-00-00-00-00-05,75", "a quote is not closed"}},
        refused_case{"bad_mac", "mac,id\n02-00-00-00-00-0G,7\n",
                     refused(2, entry_field::mac, "02-00-00-00-00-0G", messages::bad_mac)},
        refused_case{"empty_mac", "mac,id\n,7\n", refused(2, entry_field::mac, "", messages::bad_mac)},
        refused_case{"group_mac_names_no_printer", "mac\n01-00-5E-00-00-01\n",
                     refused(2, entry_field::mac, "01-00-5E-00-00-01", messages::bad_mac)},
        refused_case{"broadcast_mac", "mac\nFF-FF-FF-FF-FF-FF\n",
                     refused(2, entry_field::mac, "FF-FF-FF-FF-FF-FF", messages::bad_mac)},
        refused_case{"mac_not_text", "mac\n02-00-00-00-00-0\xC3\n",
                     refused(2, entry_field::mac, "02-00-00-00-00-0\\xC3", messages::bad_mac)},
        // UTF-8's old long form of a value past U+10FFFF is no character: escaped like any such byte.
        refused_case{"mac_with_a_value_past_unicode", "mac\n02-00-00-00-00-0\xF6\x92\x9E\x9C\n",
                     refused(2, entry_field::mac, "02-00-00-00-00-0\\xF6\\x92\\x9E\\x9C", messages::bad_mac)},
        refused_case{"bad_ip_on_line_3", two_ips + "02-00-00-00-00-06,10.77.151\n",
                     refused(3, entry_field::ip, "10.77.151", messages::bad_ip)},
        refused_case{"ip_past_255", "mac,ip\n02-00-00-00-00-05,10.0.0.256\n",
                     refused(2, entry_field::ip, "10.0.0.256", messages::bad_ip)},
        refused_case{"ip_not_text", "mac,ip\n02-00-00-00-00-05,10.0.0.1\xFF\n",
                     refused(2, entry_field::ip, "10.0.0.1\\xFF", messages::bad_ip)},
        refused_case{"long_ip_quoted_short", "mac,ip\n02-00-00-00-00-05," + std::string(100, '1') + "\n",
                     refused(2, entry_field::ip, std::string(40, '1') + ellipsis, messages::bad_ip)},
        refused_case{"mask_with_a_gap_and_dhcp_off", "mac,mask,dhcp\n02-00-00-00-00-05,255.0.255.0,off\n",
                     refused(2, entry_field::mask, "255.0.255.0", messages::bad_mask)},
        refused_case{"bad_gateway", "mac,gateway\n02-00-00-00-00-05,10.77.0\n",
                     refused(2, entry_field::gateway, "10.77.0", messages::bad_gateway)},
        refused_case{"id_with_letters", "mac,id\n02-00-00-00-00-05,12abc\n",
                     refused(2, entry_field::id, "12abc", messages::positive_integer)},
        refused_case{"id_past_32_bits", "mac,id\n02-00-00-00-00-05,4294967296\n",
                     refused(2, entry_field::id, "4294967296", messages::positive_integer)},
        refused_case{"id_zero", "mac,id\n02-00-00-00-00-05,0\n", refused(2, entry_field::id, "0", messages::id_zero)},
        refused_case{"id_minus_zero", "mac,id\n02-00-00-00-00-05,-0\n",
                     refused(2, entry_field::id, "-0", messages::id_zero)},
        refused_case{"id_below_the_lowest_listed", "mac,id\n02-00-00-00-00-05,-2147483649\n",
                     refused(2, entry_field::id, "-2147483649", messages::positive_integer)},
        refused_case{"bad_dhcp",
                     "mac,dhcp\n02-00-00-00-00-05,maybe\n",
                     {2, "dhcp", "maybe", "takes on or off", "on/off, true/false, yes/no or 1/0, any case"}},
        // Rows against each other.
        refused_case{"mac_on_two_lines",
                     "mac,id\n02-00-00-00-00-05,75\n# again\n02:00:00:00:00:05,76\n",
                     {4, "mac", "02-00-00-00-00-05", "also on line 2"}},
        refused_case{"ip_on_two_lines",
                     two_ips + "02-00-00-00-00-06,10.77.0.150\n",
                     {3, "ip", "10.77.0.150", "also given on line 2"}},
        // The password that goes with every row: checked first, never quoted.
        refused_case{"short_password", "mac,id\n02-00-00-00-00-05,75\n",
                     refused(0, entry_field::password, "", messages::password_length), L"1234567"},
        refused_case{"no_password", "mac,id\n02-00-00-00-00-05,75\n",
                     refused(0, entry_field::password, "", messages::no_password), L""},
        refused_case{"password_of_nine_bytes", "mac\n",
                     refused(0, entry_field::password, "", messages::password_length), L"1234567\u00E9"},
        refused_case{"password_without_a_form_in_the_codeset", "mac\n",
                     refused(0, entry_field::password, "", messages::password_unencodable),
                     std::wstring(L"1234567") + wchar_t(0xD800)},
        refused_case{"password_before_the_files_own_problems", "",
                     refused(0, entry_field::password, "", messages::password_length), L"1234567"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_P(RefusedPlan, SaysWhereAndWhat) {
    const refused_case& c = GetParam();
    std::istringstream in(c.input);
    const auto plan = read_plan(in, c.password);
    // Stops here if the plan was accepted, since reading the problem out of a list of rows would
    // throw.
    ASSERT_TRUE(std::holds_alternative<plan_problem>(plan));
    expect_problem(std::get<plan_problem>(plan), c.problem);
}

// An input without end, like /dev/zero: `head`, then unit(0), unit(1), ... It counts what the
// reader took from it.
class endless_input : public std::streambuf {
public:
    // An empty head leaves nothing to read, so the first read goes straight to underflow and
    // unit(0).
    endless_input(std::string head, std::function<std::string(std::size_t)> unit)
        : chunk_(std::move(head)), unit_(std::move(unit)) {
        hand_out();
    }
    // Bytes handed out less those still unread in the buffer. After one byte of a 65536-byte chunk
    // that is 65536 - 65535 = 1, so a large chunk does not count as read merely because it was
    // offered.
    std::size_t consumed() const { return handed_out_ - static_cast<std::size_t>(egptr() - gptr()); }

protected:
    // Called when the current chunk is used up. The new chunk replaces the old one, so the read
    // pointers are set again before anything uses them. The unit must give at least one byte,
    // because the first is returned as the next character.
    int_type underflow() override {
        chunk_ = unit_(next_++);
        hand_out();
        // The conversion keeps a byte of 0xFF from looking like the end of the input. The byte is
        // only shown, not taken; the read pointer still stands on it.
        return traits_type::to_int_type(chunk_[0]);
    }

private:
    // Makes the whole chunk readable and adds it to the total. The pointers lead into chunk_, so
    // that string must not change until the next call.
    void hand_out() {
        handed_out_ += chunk_.size();
        setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
    }
    std::string chunk_;
    std::function<std::string(std::size_t)> unit_;
    // The number of the next unit. It grows with each chunk, which gives endless_rows a new
    // address on each line; a repeated one would be refused as a duplicate before the row limit
    // was reached.
    std::size_t next_ = 0;
    std::size_t handed_out_ = 0;
};

struct endless_case {
    const char* name;
    std::string head;
    std::function<std::string(std::size_t)> unit;
    plan_problem problem;
    // The most bytes the reader may take before it refuses. A reader that first gathered the whole
    // input would never return.
    std::size_t read_at_most;
};

void PrintTo(const endless_case& c, std::ostream* os) { *os << c.name; }

class EndlessInput : public ::testing::TestWithParam<endless_case> {};

// Each bound is the limit plus the little needed to see that it was passed. Zeros after a header:
// 7 bytes of header and the first NUL make 8. An endless line: 4096 bytes, one that could still be
// the CR of a line end, and one more, 4098. Endless rows: 4 bytes of header and 18 for each row up
// to the first one too many, which for 10000 rows is 4 + 18 * 10001 = 180022. The blank lines and
// comments give no rows, so the size limit is what stops them.
INSTANTIATE_TEST_SUITE_P(Limits, EndlessInput,
                         ::testing::Values(endless_case{"zeros",
                                                        "",
                                                        [](std::size_t) { return std::string(65536, '\0'); },
                                                        {1, "", "", "not a text file (a NUL byte)"},
                                                        1},
                                           endless_case{"zeros_after_a_header",
                                                        "mac,id\n",
                                                        [](std::size_t) { return std::string(65536, '\0'); },
                                                        {2, "", "", "not a text file (a NUL byte)"},
                                                        8},
                                           endless_case{"one_endless_line",
                                                        "",
                                                        [](std::size_t) { return std::string(65536, 'a'); },
                                                        {1, "", "", "longer than 4096 bytes"},
                                                        4098},
                                           endless_case{"endless_blank_lines",
                                                        "",
                                                        [](std::size_t) { return std::string(65536, '\n'); },
                                                        {0, "", "", "larger than 4 MiB"},
                                                        plan_max_bytes + 1},
                                           endless_case{"endless_comments",
                                                        "mac\n",
                                                        [](std::size_t) { return std::string("# a comment\n"); },
                                                        {0, "", "", "larger than 4 MiB"},
                                                        plan_max_bytes + 1},
                                           endless_case{"endless_rows",
                                                        "mac\n",
                                                        mac_line,
                                                        {0, "", "", "more than 10000 printer rows"},
                                                        4 + 18 * (plan_max_rows + 1)}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_P(EndlessInput, IsRefusedAfterLittleMoreThanTheLimit) {
    const endless_case& c = GetParam();
    endless_input source(c.head, c.unit);
    // The stream only borrows the buffer, so source is declared first and outlives it, and can
    // still be asked for its count afterwards.
    std::istream in(&source);
    const auto plan = read_plan(in, good_password);
    ASSERT_TRUE(std::holds_alternative<plan_problem>(plan));
    expect_problem(std::get<plan_problem>(plan), c.problem);
    // The right message is not enough: this checks that the reader stopped early instead of
    // reading on and judging later.
    EXPECT_LE(source.consumed(), c.read_at_most);
}

// A source that fails part way, as a disk or a pipe can.
class failing_input : public std::streambuf {
public:
    // Runs after text_ has its value, as members are initialised before the constructor's body, so
    // the pointers lead to the finished text.
    failing_input() { setg(text_.data(), text_.data(), text_.data() + text_.size()); }

protected:
    // Reached once the text is used up. The read functions of std::istream catch the exception and
    // set badbit, so the reader has to look at the stream's state to tell this from a normal end.
    int_type underflow() override { throw std::runtime_error("input/output error"); }

private:
    // Breaks off inside the row on purpose. An input may end without a line end, so if the failure
    // went unnoticed this would pass as a complete row with ID 7.
    std::string text_ = "mac,id\n02-00-00-00-00-05,7";
};

TEST(UnreadablePlan, IsRefusedWholeNotTakenInPart) {
    // Stands for a file that could not be opened. Nothing can be read from it, yet the answer must
    // be "cannot be read" and not "no header row", which is kept for an input that is really
    // empty.
    std::istringstream never_opened("mac\n");
    never_opened.setstate(std::ios::failbit);
    failing_input failing;
    std::istream failing_part_way(&failing);
    // The cast gives both list elements the same pointer type; without it the compiler could not
    // deduce the type of the list.
    for (std::istream* in : {static_cast<std::istream*>(&never_opened), &failing_part_way}) {
        const auto plan = read_plan(*in, good_password);
        ASSERT_TRUE(std::holds_alternative<plan_problem>(plan));
        expect_problem(std::get<plan_problem>(plan), {0, "", "", "cannot be read"});
    }
}

// Pairs a hand-made problem and the file name with the exact line a user would see, apart from
// anything read_plan does.
struct describe_case {
    const char* name;
    plan_problem problem;
    const char* file;
    std::string text;
};

void PrintTo(const describe_case& c, std::ostream* os) { *os << c.name; }

class DescribedProblem : public ::testing::TestWithParam<describe_case> {};

INSTANTIATE_TEST_SUITE_P(
    Problems, DescribedProblem,
    ::testing::Values(
        describe_case{"cell",
                      {3, "ip", "10.0.0.256", "bad", "four numbers"},
                      "plan.csv",
                      "plan.csv line 3, column ip: \"10.0.0.256\": bad (allowed: four numbers)"},
        describe_case{"cell_without_rule",
                      {3, "mac", "02-00-00-00-00-05", "also on line 2"},
                      "plan.csv",
                      "plan.csv line 3, column mac: \"02-00-00-00-00-05\": also on line 2"},
        describe_case{"column", {1, "colour", "", "unknown"}, "plan.csv", "plan.csv line 1, column colour: unknown"},
        describe_case{"row",
                      {2, "", "", "1 cells where the header has 2"},
                      "plan.csv",
                      "plan.csv line 2: 1 cells where the header has 2"},
        describe_case{"row_with_its_text",
                      {2, "", "\"02", "a quote is not closed"},
                      "plan.csv",
                      "plan.csv line 2: \"\"02\": a quote is not closed"},
        describe_case{
            "whole_file", {0, "", "", "no header row"}, "plans/site 1.csv", "plans/site 1.csv: no header row"},
        describe_case{"standard_input", {0, "", "", "no header row"}, "-", "standard input: no header row"},
        describe_case{"password",
                      {0, "password", "", "too short", "8 bytes"},
                      "plan.csv",
                      "plan.csv: password: too short (allowed: 8 bytes)"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_P(DescribedProblem, InOneLine) {
    const describe_case& c = GetParam();
    // Compares the full text, so spacing and punctuation between the parts are fixed too.
    EXPECT_EQ(describe(c.problem, c.file), c.text);
}

// Joins the two halves tested separately above: a problem that read_plan itself found goes through
// describe.
TEST(DescribedPlan, QuotesTheCellAndSaysWhatIsAllowed) {
    std::istringstream in(two_ips + "02-00-00-00-00-06,10.0.0.256\n");
    const auto plan = read_plan(in, good_password);
    ASSERT_TRUE(std::holds_alternative<plan_problem>(plan));
    // The rule for an address is spelled out here, whereas the refused cases take it from
    // field_rule on both sides and would not notice a change in its wording. The message still
    // comes from messages::bad_ip.
    EXPECT_EQ(describe(std::get<plan_problem>(plan), "plan.csv"),
              "plan.csv line 3, column ip: \"10.0.0.256\": " + wide_to_utf8(messages::bad_ip) +
                  " (allowed: four decimal numbers 0-255 joined by dots; with DHCP off not 0.0.0.0, 127.x.x.x, "
                  "224.0.0.0 or above, nor the subnet's network or broadcast address)");
}

}  // namespace
