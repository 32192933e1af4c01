// Quoted values in messages: cut short by characters, control characters and stray bytes escaped.
#include <gtest/gtest.h>

#include "provisioning/excerpt.h"

using namespace vornel::provisioning;

namespace {

// Checks `excerpt` through one table of inputs and the exact text each must come back as.
// `INSTANTIATE_TEST_SUITE_P` turns each `excerpt_case` into a test of its own, and
// `IsShortAndPrintable` compares the result with `shown`. The cases fix a limit of 40 shown
// characters, after which an ellipsis stands for the rest.
const std::string ellipsis = "\xE2\x80\xA6";
const std::string alpha = "\xCE\xB1";  // two bytes, one character

std::string times(std::size_t n, const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += text;
    return out;
}

struct excerpt_case {
    const char* name;
    std::string text;
    std::string shown;
};

void PrintTo(const excerpt_case& c, std::ostream* os) { *os << c.name; }

class Excerpt : public ::testing::TestWithParam<excerpt_case> {};

// The limit counts what is shown, so an escape such as \x01 costs four: after 36 letters it ends
// exactly at 40, after 37 it would reach 41 and is dropped whole for the ellipsis. A two-byte
// alpha costs one.
INSTANTIATE_TEST_SUITE_P(
    Values, Excerpt,
    ::testing::Values(
        excerpt_case{"short", "10.0.0.256", "10.0.0.256"}, excerpt_case{"empty", "", ""},
        excerpt_case{"exactly_the_length", std::string(40, 'a'), std::string(40, 'a')},
        excerpt_case{"one_past_the_length", std::string(41, 'a'), std::string(40, 'a') + ellipsis},
        excerpt_case{"a_long_line", std::string(5000, 'a'), std::string(40, 'a') + ellipsis},
        excerpt_case{"counted_in_characters", times(41, alpha), times(40, alpha) + ellipsis},
        excerpt_case{"tab_and_terminal_escape", "a\tb\x1B[2J", "a\\x09b\\x1B[2J"},
        excerpt_case{"carriage_return_and_delete", "ab\r\x7F", "ab\\x0D\\x7F"},
        excerpt_case{"c1_control", "a\xC2\x85z", "a\\x85z"},
        excerpt_case{"bytes_that_are_no_text", "ab\xFF\xFE", "ab\\xFF\\xFE"},
        excerpt_case{"character_cut_short", "ab\xC3", "ab\\xC3"},
        excerpt_case{"escape_fits_at_the_end", std::string(36, 'a') + "\x01", std::string(36, 'a') + "\\x01"},
        excerpt_case{"escape_is_never_split", std::string(37, 'a') + "\x01", std::string(37, 'a') + ellipsis}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_P(Excerpt, IsShortAndPrintable) {
    const excerpt_case& c = GetParam();
    EXPECT_EQ(excerpt(c.text), c.shown);
}

}  // namespace
