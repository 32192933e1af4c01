// Byte layouts of the printers' datagrams.
#include "protocol/wire.h"

#include <algorithm>

#include "protocol/namespace.h"

namespace vornel::protocol {

namespace {

// Requests are built in zero-filled fixed-size arrays, and received bytes become one alternative
// of the answer variant. A builder writes the header, then any body, and seals last, because the
// checksum covers everything from offset 2 on. On the way in, recognize_answer checks the header
// length and checksum before it branches on the command byte, and each accepted kind compares the
// length with its complete size before its body is read. Numbers are put together byte by byte, so
// the host's byte order does not matter, and no state is kept between calls.
constexpr std::size_t offset_command = 6;
constexpr std::size_t offset_item = 7;
constexpr std::size_t offset_length = 8;
constexpr std::size_t offset_id = 2;

// Complete sizes of the answers; shorter ones are dropped.
constexpr std::int32_t discovery_size = 34;
// The 9 header bytes plus the body: 9 + 4 here, then 9 + 25, 9 + 6, 9 + 3 * 4 + 1, 9 + 8 and 9 +
// 1.
constexpr std::int32_t id_answer_size = 13;
constexpr std::int32_t parameters_answer_size = 34;
constexpr std::int32_t mac_answer_size = 15;
constexpr std::int32_t addresses_answer_size = 22;
constexpr std::int32_t password_answer_size = 17;
constexpr std::int32_t status_answer_size = 10;

void put_u32_le(std::uint32_t value, std::uint8_t* out) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t get_u32_le(const std::uint8_t* in) {
    return std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 | std::uint32_t{in[2]} << 16 | std::uint32_t{in[3]} << 24;
}

std::int32_t get_i32_le(const std::uint8_t* in) { return static_cast<std::int32_t>(get_u32_le(in)); }

// Addresses inside a parameter block travel as little-endian numbers: d, c, b, a.
void put_reversed(const ipv4_bytes& address, std::uint8_t* out) {
    std::reverse_copy(address.begin(), address.end(), out);
}

ipv4_bytes get_reversed(const std::uint8_t* in) {
    ipv4_bytes address;
    std::reverse_copy(in, in + 4, address.begin());
    return address;
}

template <std::size_t N>
std::array<std::uint8_t, N> get_bytes(const std::uint8_t* in) {
    std::array<std::uint8_t, N> bytes;
    std::copy_n(in, N, bytes.begin());
    return bytes;
}

void put_header(std::int32_t id, std::uint8_t command, std::uint8_t item, std::uint8_t length, std::uint8_t* out) {
    put_u32_le(static_cast<std::uint32_t>(id), out + offset_id);
    out[offset_command] = command;
    out[offset_item] = item;
    out[offset_length] = length;
}

// Must run after every other byte is written. Bytes 0 and 1 are outside the sum, so storing it
// does not change it: the search request adds up to 3 + 8 + 25 = 36 and starts with 24 00 in
// hexadecimal.
template <std::size_t N>
void seal(std::array<std::uint8_t, N>& datagram) {
    const std::uint16_t sum = checksum(datagram.data(), static_cast<std::int32_t>(N));
    datagram[0] = static_cast<std::uint8_t>(sum);
    datagram[1] = static_cast<std::uint8_t>(sum >> 8);
}

answer recognize_write_answer(const std::uint8_t* data, std::int32_t length) {
    const std::uint8_t item = data[offset_item];
    const std::int32_t header_id = get_i32_le(data + offset_id);
    const std::uint8_t* body = data + header_size;
    switch (item) {
    case item_parameters:
        if (data[offset_length] == id_length) {
            if (length < id_answer_size) return ignored_datagram{};
            return id_answer{get_i32_le(body)};
        }
        if (length < parameters_answer_size) return ignored_datagram{};
        return parameters_answer{decode_parameter_block(body)};
    case item_mac:
        if (length < mac_answer_size) return ignored_datagram{};
        return mac_answer{header_id, get_bytes<6>(body)};
    case item_addresses:
        if (length < addresses_answer_size) return ignored_datagram{};
        return addresses_answer{header_id, get_bytes<4>(body), get_bytes<4>(body + 4), get_bytes<4>(body + 8),
                                body[12]};
    case item_password:
        if (length < password_answer_size) return ignored_datagram{};
        return password_answer{header_id, decode_text_field(body)};
    default: return ignored_datagram{};
    }
}

}  // namespace

std::uint16_t checksum(const std::uint8_t* data, std::int32_t length) {
    std::uint16_t sum = 0;
    for (std::int32_t i = 2; i < length; ++i) sum = static_cast<std::uint16_t>(sum + data[i]);
    return sum;
}

bool verify_checksum(const std::uint8_t* data, std::int32_t length) {
    // Keeps the read of the two stored bytes inside the data.
    if (length < 2) return false;
    const std::uint16_t stored = static_cast<std::uint16_t>(data[0] | data[1] << 8);
    return stored == checksum(data, length);
}

void encode_parameter_block(const parameter_block& block, std::uint8_t* out) {
    put_u32_le(static_cast<std::uint32_t>(block.id), out);
    std::copy(block.mac.begin(), block.mac.end(), out + 4);
    out[10] = 0;
    out[11] = 0;
    put_reversed(block.ip, out + 12);
    put_reversed(block.mask, out + 16);
    put_reversed(block.gateway, out + 20);
    out[24] = block.dhcp;
}

parameter_block decode_parameter_block(const std::uint8_t* in) {
    parameter_block block;
    block.id = get_i32_le(in);
    block.mac = get_bytes<6>(in + 4);
    block.ip = get_reversed(in + 12);
    block.mask = get_reversed(in + 16);
    block.gateway = get_reversed(in + 20);
    block.dhcp = in[24];
    return block;
}

void encode_text_field(const std::string& encoded, std::uint8_t* out) {
    std::fill_n(out, text_field_size, 0);
    std::copy_n(encoded.begin(), std::min(encoded.size(), text_field_size), out);
}

std::string decode_text_field(const std::uint8_t* in) {
    const auto* end = std::find(in, in + text_field_size, 0);
    return std::string(in, end);
}

search_request build_search_request() {
    search_request request{};
    put_header(0, read_command, item_parameters, parameters_length, request.data());
    seal(request);
    return request;
}

set_params_request build_set_params_request(std::int32_t current_id, const std::string& password_bytes,
                                            const parameter_block& block) {
    set_params_request request{};
    put_header(current_id, write_command, item_parameters, parameters_length, request.data());
    encode_text_field(password_bytes, request.data() + header_size);
    encode_parameter_block(block, request.data() + header_size + text_field_size);
    seal(request);
    return request;
}

password_request build_password_request(std::int32_t current_id, const std::string& password_bytes,
                                        const std::string& new_password_bytes) {
    password_request request{};
    put_header(current_id, write_command, item_password, password_length, request.data());
    encode_text_field(password_bytes, request.data() + header_size);
    encode_text_field(new_password_bytes, request.data() + header_size + text_field_size);
    seal(request);
    return request;
}

update_kind kind_of_item(std::uint8_t item, std::uint8_t length) {
    switch (item) {
    case item_parameters: return length == id_length ? update_id : update_parameters;
    case item_mac: return update_mac;
    case item_addresses: return update_addresses;
    case item_password: return update_password;
    default: return update_id;
    }
}

answer recognize_answer(const std::uint8_t* data, std::int32_t length) {
    // The order matters: the length test comes first so that the header bytes read below are known
    // to exist.
    if (length < static_cast<std::int32_t>(header_size) || !verify_checksum(data, length)) return ignored_datagram{};
    const std::uint8_t command = data[offset_command];
    if (command == read_command) {
        if (data[offset_item] != item_parameters || data[offset_length] != parameters_length) return ignored_datagram{};
        // A search request received back gets this far, since its command, item and length bytes
        // match, but its 9 bytes fall short of 34.
        if (length < discovery_size) return ignored_datagram{};
        return discovery_answer{decode_parameter_block(data + header_size)};
    }
    if (command == write_command) return recognize_write_answer(data, length);
    // A status answer has the write command with the top bit set: 0x10 | 0x80 = 0x90.
    if (command == (write_command | status_bit)) {
        if (length < status_answer_size) return ignored_datagram{};
        return status_answer{get_i32_le(data + offset_id), kind_of_item(data[offset_item], data[offset_length]),
                             data[header_size]};
    }
    return ignored_datagram{};
}

}  // namespace vornel::protocol
