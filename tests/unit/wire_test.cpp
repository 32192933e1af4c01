// Byte vectors for the printers' datagrams: the three requests, the checksum and every answer.
#include "protocol/wire.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/byte_tables.h"

using namespace vornel::protocol;

namespace {

// ID 7, MAC 00-1A-2B-3C-4D-5E, 192.168.1.100/255.255.255.0 via 192.168.1.1, DHCP on.
const bytes sample_block = {
    0x07, 0x00, 0x00, 0x00,              // printer ID 7, little-endian
    0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E,  // MAC address
    0x00, 0x00,                          // rest of the MAC field
    0x64, 0x01, 0xA8, 0xC0,              // 192.168.1.100, last number first
    0x00, 0xFF, 0xFF, 0xFF,              // 255.255.255.0
    0x01, 0x01, 0xA8, 0xC0,              // 192.168.1.1
    0x01,                                // DHCP on
};

// The decoded counterpart of sample_block; the two must be changed together, and with them the
// checksums of the datagrams that contain the block. Addresses stand first number first here, but
// last number first in the bytes.
parameter_block sample() {
    parameter_block block;
    block.id = 7;
    block.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    block.ip = {192, 168, 1, 100};
    block.mask = {255, 255, 255, 0};
    block.gateway = {192, 168, 1, 1};
    block.dhcp = 1;
    return block;
}

TEST(Requests, SearchRequestIsTheNineFixedBytes) {
    const bytes expected = {
        0x24, 0x00,              // checksum 36 = 3 + 8 + 25
        0x00, 0x00, 0x00, 0x00,  // printer ID 0
        0x03,                    // read command
        0x08,                    // item: parameter block
        0x19,                    // length 25
    };
    const auto request = build_search_request();
    EXPECT_EQ(bytes(request.begin(), request.end()), expected);
}

TEST(Requests, SetParamsCarriesCurrentIdPasswordAndNewBlock) {
    const bytes expected = join({{
                                     0x3E, 0x09,                              // checksum
                                     0x01, 0x00, 0x00, 0x00,                  // current printer ID 1
                                     0x10,                                    // write command
                                     0x08,                                    // item: parameter block
                                     0x19,                                    // length 25
                                     '1', '2', '3', '4', '5', '6', '7', '8',  // current password
                                 },
                                 sample_block});
    const auto request = build_set_params_request(1, "12345678", sample());
    EXPECT_EQ(bytes(request.begin(), request.end()), expected);
}

TEST(Requests, PasswordRequestCutsLongAndPadsShortPasswords) {
    const bytes expected = {
        0xDB, 0x02,                                  // checksum
        0x01, 0x00, 0x00, 0x00,                      // current printer ID 1
        0x10,                                        // write command
        0x00,                                        // item: password
        0x08,                                        // length 8
        '0',  '1',  '2',  '3',  '4', '5', '6', '7',  // "0123456789" cut to 8 bytes
        'a',  'b',  'c',  0,    0,   0,   0,   0,    // "abc" padded with zeros
    };
    const auto request = build_password_request(1, "0123456789", "abc");
    EXPECT_EQ(bytes(request.begin(), request.end()), expected);
}

// The spare bytes are at offsets 10 and 11, after four bytes of ID and six of MAC. Encoding writes
// zeros there, but decoding must give the same block whatever they hold.
TEST(ParameterBlock, RoundTripsAndIgnoresTheTwoSpareMacBytes) {
    bytes encoded(parameter_block_size);
    encode_parameter_block(sample(), encoded.data());
    EXPECT_EQ(encoded, sample_block);
    encoded[10] = 0xAA;  // the spare bytes carry nothing
    encoded[11] = 0xBB;
    EXPECT_EQ(decode_parameter_block(encoded.data()), sample());
}

// The ID is signed in the block but goes out as four little-endian bytes, so -1 is FF FF FF FF and
// must come back as -1.
TEST(ParameterBlock, NegativeIdTravelsAsItsTwosComplement) {
    parameter_block block;
    block.id = -1;
    bytes encoded(parameter_block_size);
    encode_parameter_block(block, encoded.data());
    EXPECT_EQ(bytes(encoded.begin(), encoded.begin() + 4), (bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(decode_parameter_block(encoded.data()).id, -1);
}

// The second text fills the field and has no terminating zero, so decoding must stop by length. In
// the third, whatever follows the first zero is dropped, even though it is not padding.
TEST(TextField, EndsAtFirstZeroOrAfterEightBytes) {
    const bytes three = {'a', 'b', 'c', 0, 0, 0, 0, 0};
    const bytes eight = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    const bytes inner_zero = {'a', 0, 'c', 'd', 'e', 'f', 'g', 'h'};
    EXPECT_EQ(decode_text_field(three.data()), "abc");
    EXPECT_EQ(decode_text_field(eight.data()), "abcdefgh");
    EXPECT_EQ(decode_text_field(inner_zero.data()), "a");
}

TEST(Checksum, WrapsAtSixteenBitsAndSkipsTheFirstTwoBytes) {
    bytes datagram(2, 0xEE);                     // the checksum bytes never count
    datagram.insert(datagram.end(), 257, 0xFF);  // 65,535
    datagram.push_back(0x06);                    // 65,541 = 65,536 + 5
    EXPECT_EQ(checksum(datagram.data(), static_cast<std::int32_t>(datagram.size())), 5);
    const bytes tiny = {0x12, 0x34};
    EXPECT_EQ(checksum(tiny.data(), 2), 0);
    EXPECT_EQ(checksum(tiny.data(), 0), 0);
    const bytes odd = {0, 0, 1, 2, 3};
    EXPECT_EQ(checksum(odd.data(), 5), 6);
}

// The stored value 05 00 is 5 = 2 + 3. With 01 as its second byte it reads 0x0105 = 261, which
// shows that both bytes are compared.
TEST(Checksum, VerifyComparesTheLittleEndianValueAtOffsetZero) {
    bytes datagram = {0x05, 0x00, 0x02, 0x03};
    EXPECT_TRUE(verify_checksum(datagram.data(), 4));
    datagram[1] = 0x01;
    EXPECT_FALSE(verify_checksum(datagram.data(), 4));
    EXPECT_FALSE(verify_checksum(datagram.data(), 1));  // no room for the checksum itself
}

struct answer_case {
    const char* name;
    bytes datagram;
    answer expected;
};

void PrintTo(const answer_case& c, std::ostream* os) { *os << c.name; }

class RecognizeAnswer : public ::testing::TestWithParam<answer_case> {};

TEST_P(RecognizeAnswer, Classifies) {
    const auto& c = GetParam();
    // For the "empty" case the size is 0 and data() may be null, so recognize_answer must look at
    // the size before it reads a byte.
    EXPECT_EQ(recognize_answer(c.datagram.data(), static_cast<std::int32_t>(c.datagram.size())), c.expected);
}

// The checksum 0x078D is 1933: 37 for this header and 1896 for sample_block, so the header is
// right only together with that block. Its ID 1 differs from the block's 7 on purpose, to show
// which of them the answer takes.
const bytes discovery_header = {
    0x8D, 0x07,              // checksum
    0x01, 0x00, 0x00, 0x00,  // header ID 1: not used, the block's ID counts
    0x03,                    // read command
    0x08,                    // item: parameter block
    0x19,                    // length 25
};

// The status byte follows the nine header bytes, at offset 9. It belongs to the sum: 7 + 0x90 + 8
// + 0x81 = 288 = 0x0120.
const bytes status_password_refused = {
    0x20, 0x01,              // checksum, covering the status byte
    0x07, 0x00, 0x00, 0x00,  // printer ID 7
    0x90,                    // write command with the status bit
    0x00,                    // item: password
    0x08,                    // length 8
    0x81,                    // status: wrong password
};

// Changes a copy and leaves the checksum as it was. The cases need that: a status byte of 0x8A for
// 0x81 raises the sum by 9, so the datagram no longer matches its stored checksum.
bytes with_byte(bytes datagram, std::size_t offset, std::uint8_t value) {
    datagram[offset] = value;
    return datagram;
}

// Cuts a copy at the end and keeps the stored checksum, which still counts the bytes cut off. A
// whole discovery answer has 9 + 25 = 34 bytes, so 33 is one short.
bytes truncated(bytes datagram, std::size_t size) {
    datagram.resize(size);
    return datagram;
}

INSTANTIATE_TEST_SUITE_P(
    Datagrams, RecognizeAnswer,
    ::testing::Values(
        answer_case{"discovery", join({discovery_header, sample_block}), discovery_answer{sample()}},
        answer_case{"discovery_wrong_checksum", with_byte(join({discovery_header, sample_block}), 0, 0x8C),
                    ignored_datagram{}},
        answer_case{"discovery_one_byte_short", truncated(join({discovery_header, sample_block}), 33),
                    ignored_datagram{}},
        answer_case{
            "discovery_item_8_length_4", {0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x08, 0x04}, ignored_datagram{}},
        answer_case{"read_command_with_status_bit",
                    join({{0x13, 0x08, 0x07, 0x00, 0x00, 0x00, 0x83, 0x08, 0x19}, sample_block}), ignored_datagram{}},
        answer_case{"write_id",
                    {0x2C, 0x00, 0x07, 0x00, 0x00, 0x00, 0x10, 0x08, 0x04,  // item 8, length 4
                     0x09, 0x00, 0x00, 0x00},                               // new ID 9
                    id_answer{9}},
        answer_case{"write_parameters", join({{0xA0, 0x07, 0x07, 0x00, 0x00, 0x00, 0x10, 0x08, 0x19}, sample_block}),
                    parameters_answer{sample()}},
        answer_case{"write_parameters_short",
                    truncated(join({{0xA0, 0x07, 0x07, 0x00, 0x00, 0x00, 0x10, 0x08, 0x19}, sample_block}), 20),
                    ignored_datagram{}},
        answer_case{"write_mac",
                    {0x57, 0x01, 0x07, 0x00, 0x00, 0x00, 0x10, 0x0C, 0x08,  // item 12
                     0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x00, 0x00},       // MAC field
                    mac_answer{7, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}}},
        answer_case{"write_addresses_first_number_first",
                    {0x6C, 0x06, 0x07, 0x00, 0x00, 0x00, 0x10, 0x14, 0x0D,  // item 20
                     0xC0, 0xA8, 0x01, 0x64,                                // 192.168.1.100, not reversed
                     0xFF, 0xFF, 0xFF, 0x00,                                // 255.255.255.0
                     0xC0, 0xA8, 0x01, 0x01,                                // 192.168.1.1
                     0x00},                                                 // DHCP off
                    addresses_answer{7, {192, 168, 1, 100}, {255, 255, 255, 0}, {192, 168, 1, 1}, 0}},
        answer_case{"write_password_three_letters",
                    {0x45, 0x01, 0x07, 0x00, 0x00, 0x00, 0x10, 0x00, 0x08,  // item 0
                     'a', 'b', 'c', 0, 0, 0, 0, 0},
                    password_answer{7, "abc"}},
        answer_case{"write_unknown_item_16",
                    {0x35, 0x00, 0x07, 0x00, 0x00, 0x00, 0x10, 0x10, 0x04, 0x01, 0x02, 0x03, 0x04},
                    ignored_datagram{}},
        answer_case{"status_wrong_password", status_password_refused,
                    status_answer{7, update_password, status_password_error}},
        answer_case{"status_byte_outside_checksum", with_byte(status_password_refused, 9, 0x8A), ignored_datagram{}},
        answer_case{
            "status_without_status_byte", {0x9F, 0x00, 0x07, 0x00, 0x00, 0x00, 0x90, 0x00, 0x08}, ignored_datagram{}},
        answer_case{"status_unknown_item_16",
                    {0x35, 0x01, 0x07, 0x00, 0x00, 0x00, 0x90, 0x10, 0x04, 0x8A},
                    status_answer{7, update_id, status_timeout}},
        answer_case{"eight_bytes", truncated(status_password_refused, 8), ignored_datagram{}},
        answer_case{"empty", bytes{}, ignored_datagram{}}),
    [](const auto& instance) { return std::string(instance.param.name); });

struct kind_case {
    std::uint8_t item;
    std::uint8_t length;
    update_kind expected;
};

TEST(KindOfItem, FollowsItemAndLength) {
    const kind_case cases[] = {
        {8, 4, update_id},          {8, 25, update_parameters}, {8, 0, update_parameters}, {12, 8, update_mac},
        {20, 13, update_addresses}, {0, 8, update_password},    {16, 4, update_id},        {255, 1, update_id},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kind_of_item(c.item, c.length), c.expected) << "item " << int(c.item) << " length " << int(c.length);
}

}  // namespace
