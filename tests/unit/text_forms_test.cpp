// Address text forms and codeset conversions.
#include "protocol/text_forms.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace vornel::protocol;

namespace {

// Runs a test in the given locale and restores the previous one.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
        std::setlocale(LC_ALL, name);
    }
    ~LocaleScope() { std::setlocale(LC_ALL, previous_.c_str()); }

private:
    std::string previous_;
};

struct ip_case {
    const char* name;
    std::wstring text;
    // Holds no value where the text must be refused, which keeps a refusal apart from the valid
    // address 0.0.0.0.
    std::optional<ipv4_bytes> expected;
};

void PrintTo(const ip_case& c, std::ostream* os) { *os << c.name; }

class TextToIp : public ::testing::TestWithParam<ip_case> {};

// The locale is set because the table holds a full-width digit, which the C locale could not
// represent.
TEST_P(TextToIp, ParsesAsInetAddrDoes) {
    LocaleScope utf8("C.UTF-8");
    EXPECT_EQ(text_to_ip(GetParam().text), GetParam().expected);
}

// As one number this is 192 x 16777216 + 168 x 65536 + 1 x 256 + 100 = 3232235876, the
// single-number form in the tables below.
const ipv4_bytes printer = {192, 168, 1, 100};

INSTANTIATE_TEST_SUITE_P(Texts, TextToIp,
                         ::testing::Values(ip_case{"dotted", L"192.168.1.100", printer},
                                           ip_case{"all_zero_is_valid", L"0.0.0.0", ipv4_bytes{0, 0, 0, 0}},
                                           ip_case{"all_ones_is_the_failure_value", L"255.255.255.255", std::nullopt},
                                           ip_case{"empty", L"", std::nullopt},
                                           ip_case{"number_above_255", L"192.168.1.300", std::nullopt},
                                           ip_case{"letters", L"printer", std::nullopt},
                                           ip_case{"short_form_two_parts", L"10.1", ipv4_bytes{10, 0, 0, 1}},
                                           ip_case{"short_form_one_number", L"3232235876", printer},
                                           ip_case{"octal_parts", L"0300.0250.01.0144", printer},
                                           ip_case{"hexadecimal_parts", L"0xC0.0xa8.0x1.0x64", printer},
                                           ip_case{"leading_zeros_read_as_octal", L"192.168.001.100", printer},
                                           ip_case{"octal_with_bad_digit", L"192.168.1.09", std::nullopt},
                                           ip_case{"wide_character", L"192.168.1.１", std::nullopt}),
                         [](const auto& instance) { return std::string(instance.param.name); });

class TypedTextToIp : public ::testing::TestWithParam<ip_case> {};

TEST_P(TypedTextToIp, TakesOnlyFourDecimalNumbers) {
    LocaleScope utf8("C.UTF-8");
    EXPECT_EQ(typed_text_to_ip(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, TypedTextToIp,
                         ::testing::Values(ip_case{"dotted", L"192.168.1.100", printer},
                                           ip_case{"spaces_around", L"  192.168.1.100 ", printer},
                                           ip_case{"all_zero", L"0.0.0.0", ipv4_bytes{0, 0, 0, 0}},
                                           ip_case{"all_ones_stays_unreadable", L"255.255.255.255", std::nullopt},
                                           ip_case{"empty", L"", std::nullopt},
                                           ip_case{"leading_zeros_are_not_octal", L"010.077.000.150", std::nullopt},
                                           ip_case{"three_parts", L"10.77.150", std::nullopt},
                                           ip_case{"one_number", L"3232235876", std::nullopt},
                                           ip_case{"hexadecimal", L"0xC0.0xa8.0x1.0x64", std::nullopt},
                                           ip_case{"trailing_junk", L"192.168.1.5 junk", std::nullopt},
                                           ip_case{"space_inside", L"192.168. 1.5", std::nullopt},
                                           ip_case{"number_above_255", L"192.168.1.256", std::nullopt},
                                           ip_case{"sign", L"+1.2.3.4", std::nullopt},
                                           ip_case{"full_width_digit", L"192.168.1.１", std::nullopt}),
                         [](const auto& instance) { return std::string(instance.param.name); });

struct unsigned_case {
    const char* name;
    std::wstring text;
    // No value means refused, so a text of 0 and an unreadable text stay different results.
    std::optional<std::uint32_t> expected;
};

void PrintTo(const unsigned_case& c, std::ostream* os) { *os << c.name; }

class TextToUnsigned : public ::testing::TestWithParam<unsigned_case> {};

TEST_P(TextToUnsigned, ReadsTheWholeTextOrNothing) {
    EXPECT_EQ(text_to_unsigned(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextToUnsigned,
    ::testing::Values(unsigned_case{"digits", L"1001", 1001u}, unsigned_case{"spaces_around", L" 12 ", 12u},
                      unsigned_case{"zero", L"0", 0u}, unsigned_case{"largest", L"4294967295", 4294967295u},
                      unsigned_case{"one_above", L"4294967296", std::nullopt},
                      unsigned_case{"far_above", L"99999999999", std::nullopt},
                      unsigned_case{"leading_zeros_are_decimal", L"000000000010", 10u},
                      unsigned_case{"minus_one", L"-1", std::nullopt}, unsigned_case{"plus", L"+5", std::nullopt},
                      unsigned_case{"exponent", L"1e3", std::nullopt},
                      unsigned_case{"trailing_letters", L"12abc", std::nullopt},
                      unsigned_case{"hexadecimal", L"0x10", std::nullopt}, unsigned_case{"empty", L"", std::nullopt},
                      unsigned_case{"blank", L"   ", std::nullopt}),
    [](const auto& instance) { return std::string(instance.param.name); });

class TextToIdBits : public ::testing::TestWithParam<unsigned_case> {};

// Shares unsigned_case with the tests above, but accepts a minus sign, so -1 is refused there and
// read here.
TEST_P(TextToIdBits, ReadsEitherFormOfTheSameBits) { EXPECT_EQ(text_to_id_bits(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Texts, TextToIdBits,
                         ::testing::Values(unsigned_case{"positive", L"1001", 1001u},
                                           unsigned_case{"largest_unsigned", L"4294967295", 4294967295u},
                                           unsigned_case{"minus_one_as_listed", L"-1", 4294967295u},
                                           unsigned_case{"minus_five_with_spaces", L" -5 ", 4294967291u},
                                           unsigned_case{"lowest_signed", L"-2147483648", 2147483648u},
                                           unsigned_case{"below_the_lowest_signed", L"-2147483649", std::nullopt},
                                           unsigned_case{"minus_zero_is_zero", L"-0", 0u},
                                           unsigned_case{"space_after_the_sign", L"- 5", std::nullopt},
                                           unsigned_case{"two_signs", L"--5", std::nullopt},
                                           unsigned_case{"sign_alone", L"-", std::nullopt},
                                           unsigned_case{"plus", L"+5", std::nullopt},
                                           unsigned_case{"past_32_bits", L"4294967296", std::nullopt}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(IpToText, WritesNoLeadingZeros) {
    LocaleScope utf8("C.UTF-8");
    EXPECT_EQ(ip_to_text(printer.data()), L"192.168.1.100");
    const ipv4_bytes zero{};
    EXPECT_EQ(ip_to_text(zero.data()), L"0.0.0.0");
    // This address can be written although text_to_ip refuses to read it back, so the two are not
    // exact inverses.
    const ipv4_bytes ones = {255, 255, 255, 255};
    EXPECT_EQ(ip_to_text(ones.data()), L"255.255.255.255");
}

TEST(MacToText, UpperCaseWithLeadingZeros) {
    LocaleScope utf8("C.UTF-8");
    // The first byte is zero to show that each byte takes two digits; the dashes and capitals are
    // the form compared here.
    const mac_bytes mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    EXPECT_EQ(mac_to_text(mac.data()), L"00-1A-2B-3C-4D-5E");
}

struct mac_case {
    const char* name;
    std::wstring text;
    // Plain bytes and not an optional, since text_to_mac is checked by what it leaves in the
    // caller's buffer.
    mac_bytes expected;
};

void PrintTo(const mac_case& c, std::ostream* os) { *os << c.name; }

class TextToMac : public ::testing::TestWithParam<mac_case> {};

TEST_P(TextToMac, ReadsSeventeenBytesOrLeavesTheMac) {
    LocaleScope utf8("C.UTF-8");
    mac_bytes mac = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    text_to_mac(wide_to_locale(GetParam().text), mac.data());
    EXPECT_EQ(mac, GetParam().expected);
}

const mac_bytes sample_mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
const mac_bytes untouched = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

INSTANTIATE_TEST_SUITE_P(Texts, TextToMac,
                         ::testing::Values(mac_case{"dashes", L"00-1A-2B-3C-4D-5E", sample_mac},
                                           mac_case{"lower_case", L"00-1a-2b-3c-4d-5e", sample_mac},
                                           mac_case{"colons", L"00:1A:2B:3C:4D:5E", sample_mac},
                                           mac_case{"bad_digit_counts_zero", L"0G-1A-2B-3C-4D-5E", sample_mac},
                                           mac_case{"sixteen_bytes", L"00-1A-2B-3C-4D-5", untouched},
                                           mac_case{"eighteen_bytes", L"00-1A-2B-3C-4D-5E-", untouched},
                                           mac_case{"twelve_digits", L"001A2B3C4D5E", untouched},
                                           mac_case{"two_byte_character_makes_eighteen", L"00-1A-2B-3C-4D-5é",
                                                    untouched}),
                         [](const auto& instance) { return std::string(instance.param.name); });

struct typed_mac_case {
    const char* name;
    std::wstring text;
    std::optional<mac_bytes> expected;
};

void PrintTo(const typed_mac_case& c, std::ostream* os) { *os << c.name; }

class TypedTextToMac : public ::testing::TestWithParam<typed_mac_case> {};

// Unlike text_to_mac, this refuses a bad digit and does not read it as zero, and it reports a
// refusal through the optional.
TEST_P(TypedTextToMac, TakesSixHexadecimalPairsWithOneSeparator) {
    LocaleScope utf8("C.UTF-8");
    EXPECT_EQ(typed_text_to_mac(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, TypedTextToMac,
                         ::testing::Values(typed_mac_case{"dashes", L"00-1A-2B-3C-4D-5E", sample_mac},
                                           typed_mac_case{"colons_lower_case", L"00:1a:2b:3c:4d:5e", sample_mac},
                                           typed_mac_case{"mixed_separators", L"00-1A:2B-3C-4D-5E", std::nullopt},
                                           typed_mac_case{"other_separator", L"00.1A.2B.3C.4D.5E", std::nullopt},
                                           typed_mac_case{"letters_beyond_f", L"ZZ-ZZ-ZZ-ZZ-ZZ-ZZ", std::nullopt},
                                           typed_mac_case{"one_bad_digit", L"00-1A-2B-3C-4D-5G", std::nullopt},
                                           typed_mac_case{"twelve_digits", L"001A2B3C4D5E", std::nullopt},
                                           typed_mac_case{"full_width_digit", L"00-1A-2B-3C-4D-5１", std::nullopt}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(Codeset, ExactConversionRefusesWhatTheCodesetCannotHold) {
    {
        LocaleScope ascii("C");
        EXPECT_EQ(wide_to_locale_exact(L"abc12345"), "abc12345");
        EXPECT_EQ(wide_to_locale_exact(L"pässwor1"), std::nullopt);
    }
    LocaleScope utf8("C.UTF-8");
    EXPECT_EQ(wide_to_locale_exact(L"pässwor1"), "p\xC3\xA4sswor1");
}

TEST(Codeset, RoundTripsInUtf8) {
    LocaleScope utf8("C.UTF-8");
    const std::wstring password = L"密码ab12";
    const std::string encoded = wide_to_locale(password);
    EXPECT_EQ(encoded,
              "\xE5\xAF\x86\xE7\xA0\x81"
              "ab12");
    EXPECT_EQ(locale_to_wide(encoded), password);
}

TEST(Codeset, UnrepresentableCharactersBecomeQuestionMarks) {
    LocaleScope ascii("C");
    EXPECT_EQ(wide_to_locale(L"a密b"), "a?b");
    EXPECT_EQ(locale_to_wide("a\xE5"
                             "b"),
              L"a?b");
}

TEST(Codeset, InvalidUtf8BytesBecomeQuestionMarks) {
    LocaleScope utf8("C.UTF-8");
    EXPECT_EQ(locale_to_wide("x\xFFy"), L"x?y");
    EXPECT_EQ(locale_to_wide("ab\xE5"), L"ab?");  // cut short at the end
}

TEST(Codeset, ValuesPastUnicodeAreNoText) {
    LocaleScope utf8("C.UTF-8");
    for (const std::string long_form : {"\xF4\x90\x80\x80", "\xF6\x92\x9E\x9C", "\xF8\x88\x80\x80\x80"}) {
        EXPECT_EQ(locale_to_wide("x" + long_form + "y"), L"x?y");
        EXPECT_EQ(locale_to_wide_exact("x" + long_form + "y"), std::nullopt);
    }
    EXPECT_EQ(locale_to_wide_exact("x\xF4\x8F\xBF\xBFy"), L"x\U0010FFFFy");  // the last one there is
}

TEST(Codeset, Utf8OutputDoesNotDependOnTheLocale) {
    // In this locale wide_to_ansi would turn both characters into question marks, so getting their
    // six bytes shows that wide_to_utf8 does not go through the locale's codeset.
    LocaleScope ascii("C");
    EXPECT_EQ(wide_to_utf8(L"密码"), "\xE5\xAF\x86\xE7\xA0\x81");
}

}  // namespace
