// vornel-cli's own parts: which answers confirm a request, and how a printer is named.
#include <gtest/gtest.h>

#include <clocale>

#include "answer_watch.h"
#include "printer_name.h"
#include "support/answers.h"

namespace {

// Feeds datagrams to an answer_watch that has requests pending and checks which of them become
// answered and with what status, then parses texts into printer names and matches those against
// device records. Each half runs a table of named cases through one parameterized body, and a
// separate test covers two requests pending together. These three addresses serve both tables: a
// request goes to asked and may move the printer to new_address, while stranger has no part in it.
const ipv4_bytes asked = {10, 77, 0, 100};
const ipv4_bytes new_address = {10, 77, 0, 110};
const ipv4_bytes stranger = {10, 77, 0, 66};

struct answer_case {
    const char* name;
    bytes datagram;
    ipv4_bytes sender;
    // Whether the pending request ends up answered. A refusal counts as an answer too, so status
    // is what tells it from a confirmation.
    bool counts;
    // Zero for a confirmation and also for a request still unanswered, so it has meaning only
    // together with counts.
    std::uint8_t status;
};

void PrintTo(const answer_case& c, std::ostream* os) { *os << c.name; }

class AnswerWatch : public ::testing::TestWithParam<answer_case> {};

// Must stay above parameters_written, which is built from it: dynamic initialization within one
// file runs from top to bottom.
const device_info moved = printer(1, new_address);
const bytes parameters_written = datagram(write_command, item_parameters, parameters_length, 1, block_of(moved));

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerWatch,
    ::testing::Values(
        answer_case{"parameters_from_the_address_asked", parameters_written, asked, true, 0},
        answer_case{"parameters_from_the_new_address", parameters_written, new_address, true, 0},
        answer_case{"parameters_from_another_host", parameters_written, stranger, false, 0},
        answer_case{"password_answer_for_a_parameters_request",
                    datagram(write_command, item_password, password_length, 1, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}),
                    asked, false, 0},
        answer_case{"id_answer_for_a_parameters_request", datagram(write_command, item_parameters, 4, 1, {9, 0, 0, 0}),
                    asked, false, 0},
        answer_case{"mac_answer_for_a_parameters_request",
                    datagram(write_command, item_mac, 8, 1, {2, 0, 0, 0, 0, 1, 0, 0}), asked, false, 0},
        answer_case{"refusal_of_parameters", datagram(write_command | status_bit, item_parameters, 25, 1, {0x81}), asked,
                    true, 0x81},
        answer_case{"refusal_from_another_host", datagram(write_command | status_bit, item_parameters, 25, 1, {0x81}),
                    stranger, false, 0},
        answer_case{"refusal_of_a_password", datagram(write_command | status_bit, item_password, 8, 1, {0x81}), asked,
                    false, 0},
        answer_case{"discovery_answer", discovery(moved), asked, false, 0},
        answer_case{"damaged_checksum",
                    [] {
                        // A copy, because other cases share the constant. Flipping a bit makes the
                        // byte differ whatever its value was, and the sender is the asked address,
                        // so only the damage can cause the rejection.
                        bytes d = parameters_written;
                        d[0] ^= 1;
                        return d;
                    }(),
                    asked, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(AnswerWatch, ConfirmsOnlyTheAskedKindFromTheAskedAddress) {
    const answer_case& c = GetParam();
    answer_watch watch;
    // Naming both addresses lets the answer come from either, as the printer may reply before or
    // after it takes the new one. The returned value is the key for result().
    const std::size_t request = watch.expect(answer_watch::request_kind::parameters, asked, new_address);
    watch.on_receive(c.datagram.data(), static_cast<std::int32_t>(c.datagram.size()), c.sender.data(), printer_port);
    EXPECT_EQ(watch.result(request).answered, c.counts);
    // Checked for ignored datagrams as well: a refusal with 0x81 from another host must leave the
    // status at 0.
    EXPECT_EQ(watch.result(request).status, c.status);
}

TEST(AnswerWatchRequests, EachAnswerSettlesOneRequestOfItsKind) {
    answer_watch watch;
    // Both requests wait on the same address, so the sender cannot tell them apart and only the
    // item in the datagram can.
    const std::size_t password = watch.expect(answer_watch::request_kind::password, asked, std::nullopt);
    const std::size_t parameters = watch.expect(answer_watch::request_kind::parameters, asked, std::nullopt);
    const bytes confirmed = datagram(write_command, item_password, password_length, 1, {'n', 'e', 'w', 'p', 'a', 's', 's', '1'});
    watch.on_receive(confirmed.data(), static_cast<std::int32_t>(confirmed.size()), asked.data(), printer_port);
    EXPECT_TRUE(watch.result(password).answered);
    EXPECT_FALSE(watch.result(parameters).answered);
}

struct name_case {
    const char* name;
    const char* text;
    bool valid;
    device_info named;  // a record it names, when valid
};

void PrintTo(const name_case& c, std::ostream* os) { *os << c.name; }

class PrinterName : public ::testing::TestWithParam<name_case> {};

// The MAC and ID cases use a record at stranger, so the address plays no part in the match.
// 4294967295 is 2^32 - 1, the same 32 bits as -1, so both spellings must name the printer with ID
// -1. A plain 1001 is rejected for want of the id: prefix.
INSTANTIATE_TEST_SUITE_P(
    Names, PrinterName,
    ::testing::Values(name_case{"ip", "10.77.0.100", true, printer(5, asked)},
                      name_case{"mac_with_colons_lower_case", "00:1a:2b:3c:4d:07", true, printer(5, stranger, 7)},
                      name_case{"mac_with_dashes", "00-1A-2B-3C-4D-07", true, printer(5, stranger, 7)},
                      name_case{"id", "id:1001", true, printer(1001, stranger)},
                      name_case{"negative_id_as_listed", "id:-1", true, printer(-1, stranger)},
                      name_case{"negative_id_as_the_dialog_shows_it", "id:4294967295", true, printer(-1, stranger)},
                      name_case{"bare_number", "1001", false, {}}, name_case{"id_of_letters", "id:abc", false, {}},
                      name_case{"short_address", "10.77.100", false, {}}, name_case{"empty", "", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrinterName, ReadsAddressesMacAddressesAndIds) {
    std::setlocale(LC_ALL, "C.UTF-8");
    const name_case& c = GetParam();
    const auto name = parse_printer_name(c.text);
    ASSERT_EQ(name.has_value(), c.valid);
    if (!name) return;
    EXPECT_TRUE(name->names(c.named));
    // This record has an ID, address and MAC ending that no case uses, so a name that matched
    // everything would fail here.
    EXPECT_FALSE(name->names(printer(4242, {10, 1, 2, 3}, 0x42)));
}

}  // namespace
