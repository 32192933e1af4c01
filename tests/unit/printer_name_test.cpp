// How a printer is named on a command line, and the one text each name has.
#include <gtest/gtest.h>

#include "provisioning/printer_name.h"
#include "support/answers.h"

using namespace vornel::provisioning;

namespace {

// Parses a name from text, tries it on two printer records and writes it back. An accepted text
// must match the record of its case, miss an unrelated one and come out in its canonical form;
// that form is parsed again and must give the same value. Refused texts end after the first step.
const ipv4_bytes asked = {10, 77, 0, 100};
// The address of records that a MAC or an ID has to find, so the match cannot come from the IP.
const ipv4_bytes stranger = {10, 77, 0, 66};

struct name_case {
    const char* name;
    std::string text;
    const char* canonical;  // nullptr: refused
    device_info named;      // a record it names, when read
};

void PrintTo(const name_case& c, std::ostream* os) { *os << c.name; }

class PrinterName : public ::testing::TestWithParam<name_case> {};

INSTANTIATE_TEST_SUITE_P(
    Names, PrinterName,
    ::testing::Values(
        name_case{"ip", "10.77.0.100", "10.77.0.100", printer(5, asked)},
        name_case{"ip_with_spaces_around", " 10.77.0.100 ", "10.77.0.100", printer(5, asked)},
        name_case{"mac_with_colons_lower_case", "00:1a:2b:3c:4d:07", "00-1A-2B-3C-4D-07", printer(5, stranger, 7)},
        name_case{"mac_with_dashes", "00-1A-2B-3C-4D-07", "00-1A-2B-3C-4D-07", printer(5, stranger, 7)},
        name_case{"id", "id:1001", "id:1001", printer(1001, stranger)},
        name_case{"negative_id_as_listed", "id:-1", "id:-1", printer(-1, stranger)},
        name_case{"negative_id_as_the_dialog_shows_it", "id:4294967295", "id:-1", printer(-1, stranger)},
        name_case{"lowest_id", "id:-2147483648", "id:-2147483648", printer(INT32_MIN, stranger)},
        name_case{"lowest_id_unsigned", "id:2147483648", "id:-2147483648", printer(INT32_MIN, stranger)},
        name_case{"id_below_the_lowest", "id:-2147483649", nullptr, {}},
        name_case{"id_past_32_bits", "id:4294967296", nullptr, {}}, name_case{"id_without_number", "id:", nullptr, {}},
        name_case{"id_in_capitals", "ID:5", nullptr, {}}, name_case{"bare_number", "1001", nullptr, {}},
        name_case{"id_of_letters", "id:abc", nullptr, {}}, name_case{"short_address", "10.77.100", nullptr, {}},
        name_case{"octal_address", "010.77.0.100", nullptr, {}},
        name_case{"address_with_a_byte_that_is_no_text", "10.77.0.100\xFF", nullptr, {}},
        name_case{"mac_cut_in_a_character", "00-1A-2B-3C-4D-0\xC3", nullptr, {}}, name_case{"empty", "", nullptr, {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_P(PrinterName, ReadsAddressesMacAddressesAndIdsIntoOneText) {
    const name_case& c = GetParam();
    const auto name = parse_printer_name(c.text);
    ASSERT_EQ(name.has_value(), c.canonical != nullptr);
    // A refused text has no name to try.
    if (!name) return;
    EXPECT_TRUE(name->names(c.named));
    // Shares neither ID nor address nor MAC with a case's record, so a name of each kind must miss
    // it.
    EXPECT_FALSE(name->names(printer(4242, {10, 1, 2, 3}, 0x42)));
    EXPECT_EQ(printer_name_text(*name), c.canonical);
    // The text reads back as the same name.
    const auto again = parse_printer_name(printer_name_text(*name));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->value, name->value);
}

}  // namespace
