// Typed settings through the entry checks: what is refused and for which field, and the entry
// built from what was typed and what the printer holds.
#include <gtest/gtest.h>

#include "provisioning/messages.h"
#include "provisioning/typed_settings.h"
#include "support/answers.h"

using namespace vornel::provisioning;

namespace {

// DHCP off, mask 255.255.255.0: the address checks apply in full.
const device_info record = printer(7, {10, 77, 0, 107}, 7);

// One input and the first problem it must lead to. with_record tells whether the check also gets
// `record`, whose values stand in for what was not typed.
struct refused_case {
    const char* name;
    typed_settings typed;
    bool with_record;
    entry_field field;
    const wchar_t* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. It makes a failure show the name of the case instead of the object's raw bytes.
void PrintTo(const refused_case& c, std::ostream* os) { *os << c.name; }

class RefusedSettings : public ::testing::TestWithParam<refused_case> {};

INSTANTIATE_TEST_SUITE_P(
    Settings, RefusedSettings,
    ::testing::Values(
        refused_case{"id_past_32_bits", {.id = "4294967296"}, false, entry_field::id, messages::positive_integer},
        refused_case{"id_with_letters", {.id = "12abc"}, false, entry_field::id, messages::positive_integer},
        refused_case{
            "id_below_the_lowest_listed", {.id = "-2147483649"}, false, entry_field::id, messages::positive_integer},
        refused_case{"empty_id", {.id = ""}, false, entry_field::id, messages::positive_integer},
        refused_case{"id_zero", {.id = "0"}, false, entry_field::id, messages::id_zero},
        refused_case{"id_not_text", {.id = "7\xFF"}, false, entry_field::id, messages::positive_integer},
        refused_case{"short_ip", {.ip = "10.77.151"}, false, entry_field::ip, messages::bad_ip},
        refused_case{"ip_not_text", {.ip = "10.77.0.1\xFF"}, false, entry_field::ip, messages::bad_ip},
        // Arabic-Indic digits are text, but no address.
        refused_case{"ip_of_other_digits", {.ip = "\xD9\xA1\xD9\xA0.0.0.1"}, false, entry_field::ip, messages::bad_ip},
        refused_case{
            "mask_cut_in_a_character", {.mask = "255.255.255.0\xC3"}, false, entry_field::mask, messages::bad_mask},
        refused_case{"gateway_not_text", {.gateway = "\xFE"}, false, entry_field::gateway, messages::bad_gateway},
        refused_case{"mac_not_text", {.mac = "02-00-00-00-00-0\xFF"}, false, entry_field::mac, messages::bad_mac},
        refused_case{"group_mac", {.mac = "01-00-5E-00-00-01"}, false, entry_field::mac, messages::bad_mac},
        refused_case{"mask_with_a_gap_with_dhcp_off",
                     {.mask = "255.0.255.0", .dhcp = false},
                     false,
                     entry_field::mask,
                     messages::bad_mask},
        refused_case{
            "loopback_with_dhcp_off", {.ip = "127.0.0.1", .dhcp = false}, false, entry_field::ip, messages::bad_ip},
        refused_case{
            "broadcast_of_the_printers_subnet", {.ip = "10.77.0.255"}, true, entry_field::ip, messages::bad_ip},
        refused_case{"mask_with_a_gap_for_a_printer_without_dhcp",
                     {.mask = "255.255.0.255"},
                     true,
                     entry_field::mask,
                     messages::bad_mask},
        refused_case{"bytes_that_are_no_text_before_any_value",
                     {.id = "7x", .ip = "\xFF"},
                     false,
                     entry_field::ip,
                     messages::bad_ip},
        refused_case{"bytes_that_are_no_text_before_the_entry_checks",
                     {.id = "0", .mac = "\xFF"},
                     false,
                     entry_field::mac,
                     messages::bad_mac},
        refused_case{"id_before_the_entry_checks",
                     {.id = "7x", .ip = "10.77.151"},
                     false,
                     entry_field::id,
                     messages::positive_integer}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_P(RefusedSettings, NameTheFieldAndItsMessage) {
    const refused_case& c = GetParam();
    param_entry entry;
    entry.password_text = L"12345678";
    const auto problem = check_settings(c.typed, c.with_record ? &record : nullptr, entry);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(field_key(problem->field), std::string(field_key(c.field)));
    EXPECT_EQ(problem->message, c.message);
    EXPECT_EQ(typed_value(c.typed, problem->field), typed_value(c.typed, c.field));
}

// One input and the whole entry expected from it. The ID is unsigned here, so a negative one is
// written as its 32-bit pattern; the addresses are the wide texts the entry holds.
struct entry_case {
    const char* name;
    typed_settings typed;
    bool with_record;
    std::uint32_t id;
    const wchar_t* ip;
    const wchar_t* mask;
    const wchar_t* gateway;
    const wchar_t* mac;
    std::int32_t dhcp;
};

void PrintTo(const entry_case& c, std::ostream* os) { *os << c.name; }

class AcceptedSettings : public ::testing::TestWithParam<entry_case> {};

INSTANTIATE_TEST_SUITE_P(
    Settings, AcceptedSettings,
    ::testing::Values(
        // Stand-ins that pass every check, DHCP on so that a typed mask or address is judged by its form.
        entry_case{"nothing_typed_before_the_search",
                   {},
                   false,
                   1,
                   L"10.0.0.1",
                   L"255.255.255.254",
                   L"10.0.0.1",
                   L"02-00-00-00-00-01",
                   1},
        entry_case{"nothing_typed_for_a_printer",
                   {},
                   true,
                   7,
                   L"10.77.0.107",
                   L"255.255.255.0",
                   L"10.0.0.254",
                   L"00-1A-2B-3C-4D-07",
                   0},
        entry_case{"highest_id",
                   {.id = "4294967295"},
                   false,
                   4294967295u,
                   L"10.0.0.1",
                   L"255.255.255.254",
                   L"10.0.0.1",
                   L"02-00-00-00-00-01",
                   1},
        entry_case{"negative_id_as_listed",
                   {.id = "-5"},
                   false,
                   4294967291u,
                   L"10.0.0.1",
                   L"255.255.255.254",
                   L"10.0.0.1",
                   L"02-00-00-00-00-01",
                   1},
        entry_case{"id_with_spaces_around",
                   {.id = " 75 "},
                   true,
                   75,
                   L"10.77.0.107",
                   L"255.255.255.0",
                   L"10.0.0.254",
                   L"00-1A-2B-3C-4D-07",
                   0},
        entry_case{"mask_with_a_gap_under_dhcp",
                   {.mask = "255.0.255.0"},
                   false,
                   1,
                   L"10.0.0.1",
                   L"255.0.255.0",
                   L"10.0.0.1",
                   L"02-00-00-00-00-01",
                   1},
        entry_case{"everything_typed",
                   {.id = "75",
                    .ip = "10.77.0.155",
                    .mask = "255.255.0.0",
                    .gateway = "10.77.0.1",
                    .mac = "02:00:00:00:00:75",
                    .dhcp = false},
                   true,
                   75,
                   L"10.77.0.155",
                   L"255.255.0.0",
                   L"10.77.0.1",
                   L"02:00:00:00:00:75",
                   0},
        entry_case{"dhcp_switched_on",
                   {.dhcp = true},
                   true,
                   7,
                   L"10.77.0.107",
                   L"255.255.255.0",
                   L"10.0.0.254",
                   L"00-1A-2B-3C-4D-07",
                   1}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The entry starts with nothing but a password, so the values compared below were all put there by
// check_settings.
TEST_P(AcceptedSettings, FillTheEntryFromTheTypedValuesAndTheRecord) {
    const entry_case& c = GetParam();
    param_entry entry;
    entry.password_text = L"12345678";
    EXPECT_FALSE(check_settings(c.typed, c.with_record ? &record : nullptr, entry).has_value());
    EXPECT_EQ(entry.new_id, c.id);
    EXPECT_EQ(entry.ip_text, c.ip);
    EXPECT_EQ(entry.mask_text, c.mask);
    EXPECT_EQ(entry.gateway_text, c.gateway);
    EXPECT_EQ(entry.mac_text, c.mac);
    EXPECT_EQ(entry.use_dhcp, c.dhcp);
    // The check fills in the settings but must leave the password as the caller set it.
    EXPECT_EQ(entry.password_text, L"12345678");
}

TEST(TypedValue, QuotesWhatWasTypedForEachField) {
    const typed_settings typed{.id = "75",
                               .ip = "10.77.0.155",
                               .mask = "255.255.0.0",
                               .gateway = "10.77.0.1",
                               .mac = "02:00:00:00:00:75",
                               .dhcp = true};
    const std::vector<std::pair<entry_field, std::string>> rows{{entry_field::id, "75"},
                                                                {entry_field::ip, "10.77.0.155"},
                                                                {entry_field::mask, "255.255.0.0"},
                                                                {entry_field::gateway, "10.77.0.1"},
                                                                {entry_field::mac, "02:00:00:00:00:75"},
                                                                {entry_field::password, ""},
                                                                {entry_field::new_password, ""},
                                                                {entry_field::confirm_password, ""}};
    for (const auto& [field, value] : rows) {
        EXPECT_EQ(typed_value(typed, field), value) << field_key(field);
        EXPECT_EQ(typed_value(typed_settings{}, field), "") << field_key(field);
    }
}

}  // namespace
