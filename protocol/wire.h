// The printers' UDP datagrams: codes, checksum, parameter block, text field,
// the three requests and the recognition of every answer a printer sends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "protocol/update_kind.h"
#include "protocol/namespace.h"

namespace vornel::protocol {

constexpr std::uint16_t printer_port = 6001;

constexpr std::uint8_t read_command = 0x03;
constexpr std::uint8_t write_command = 0x10;
constexpr std::uint8_t status_bit = 0x80;

constexpr std::uint8_t item_password = 0;
constexpr std::uint8_t item_parameters = 8;
constexpr std::uint8_t item_mac = 12;
constexpr std::uint8_t item_addresses = 20;

constexpr std::uint8_t password_length = 8;
constexpr std::uint8_t parameters_length = 25;
constexpr std::uint8_t id_length = 4;

constexpr std::uint8_t status_checksum_error = 0x80;
constexpr std::uint8_t status_password_error = 0x81;
constexpr std::uint8_t status_timeout = 0x8A;

constexpr std::size_t header_size = 9;
constexpr std::size_t text_field_size = 8;
constexpr std::size_t parameter_block_size = 25;
constexpr std::size_t search_request_size = header_size;
constexpr std::size_t set_params_request_size = header_size + text_field_size + parameter_block_size;  // 42
constexpr std::size_t password_request_size = header_size + 2 * text_field_size;                       // 25

using ipv4_bytes = std::array<std::uint8_t, 4>;  // network byte order: byte 0 is the first dotted number
using mac_bytes = std::array<std::uint8_t, 6>;

// Sum of the bytes from offset 2 to the end, modulo 65536; 0 for 2 bytes or fewer.
std::uint16_t checksum(const std::uint8_t* data, std::int32_t length);
// True when the little-endian value at offset 0 equals checksum(data, length).
bool verify_checksum(const std::uint8_t* data, std::int32_t length);

// A printer's ID, MAC address, addresses and DHCP flag, held as the registry holds them.
struct parameter_block {
    std::int32_t id = 0;
    mac_bytes mac{};
    ipv4_bytes ip{};
    ipv4_bytes mask{};
    ipv4_bytes gateway{};
    std::uint8_t dhcp = 0;

    bool operator==(const parameter_block&) const = default;
};

// 25 bytes: ID little-endian, MAC and two zero bytes, each address reversed, DHCP flag.
void encode_parameter_block(const parameter_block& block, std::uint8_t* out);
parameter_block decode_parameter_block(const std::uint8_t* in);

// The 8-byte password field: the first 8 bytes of `encoded`, zero-padded.
void encode_text_field(const std::string& encoded, std::uint8_t* out);
// The field's text up to its first zero byte, or all 8 bytes.
std::string decode_text_field(const std::uint8_t* in);

using search_request = std::array<std::uint8_t, search_request_size>;
using set_params_request = std::array<std::uint8_t, set_params_request_size>;
using password_request = std::array<std::uint8_t, password_request_size>;

search_request build_search_request();
set_params_request build_set_params_request(std::int32_t current_id, const std::string& password_bytes,
                                            const parameter_block& block);
password_request build_password_request(std::int32_t current_id, const std::string& password_bytes,
                                        const std::string& new_password_bytes);

// What a received datagram is. Answers shorter than their complete size are
// ignored, so a record is never changed from bytes that did not arrive.
struct ignored_datagram {
    bool operator==(const ignored_datagram&) const = default;
};
struct discovery_answer {
    parameter_block block;

    bool operator==(const discovery_answer&) const = default;
};
struct id_answer {  // write answer, item 8 with length 4; matched by the sender's address
    std::int32_t id;

    bool operator==(const id_answer&) const = default;
};
struct parameters_answer {  // write answer, item 8 with any other length; matched by the sender's address
    parameter_block block;

    bool operator==(const parameters_answer&) const = default;
};
struct mac_answer {
    std::int32_t header_id;
    mac_bytes mac;

    bool operator==(const mac_answer&) const = default;
};
struct addresses_answer {  // the addresses arrive first number first, not reversed
    std::int32_t header_id;
    ipv4_bytes ip;
    ipv4_bytes mask;
    ipv4_bytes gateway;
    std::uint8_t dhcp;

    bool operator==(const addresses_answer&) const = default;
};
struct password_answer {
    std::int32_t header_id;
    std::string password_bytes;

    bool operator==(const password_answer&) const = default;
};
struct status_answer {
    std::int32_t header_id;
    update_kind kind;
    std::uint8_t status;

    bool operator==(const status_answer&) const = default;
};

using answer = std::variant<ignored_datagram, discovery_answer, id_answer, parameters_answer, mac_answer,
                            addresses_answer, password_answer, status_answer>;

answer recognize_answer(const std::uint8_t* data, std::int32_t length);

// The record part that a write or status answer with these item and length bytes concerns.
update_kind kind_of_item(std::uint8_t item, std::uint8_t length);

}  // namespace vornel::protocol
