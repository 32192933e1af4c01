// Printers' answers built byte by byte for tests, and records listed without a network.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "registry/printer_registry.h"
#include "protocol/wire.h"
#include "support/byte_tables.h"

// A sealed answer: header, then body.
using namespace vornel::registry;
using namespace vornel::protocol;

inline bytes datagram(std::uint8_t command, std::uint8_t item, std::uint8_t length, std::int32_t header_id,
                      bytes body) {
    bytes d(header_size + body.size());
    for (int i = 0; i < 4; ++i) d[2 + i] = static_cast<std::uint8_t>(header_id >> (8 * i));
    d[6] = command;
    d[7] = item;
    d[8] = length;
    std::copy(body.begin(), body.end(), d.begin() + header_size);
    const std::uint16_t sum = checksum(d.data(), static_cast<std::int32_t>(d.size()));
    d[0] = static_cast<std::uint8_t>(sum);
    d[1] = static_cast<std::uint8_t>(sum >> 8);
    return d;
}

inline device_info printer(std::int32_t id, ipv4_bytes ip, std::uint8_t mac_last = 1, std::uint8_t dhcp = 0) {
    device_info d;
    d.id = id;
    d.ip = ip;
    d.mask = {255, 255, 255, 0};
    d.gateway = {10, 0, 0, 254};
    d.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, mac_last};
    d.dhcp = dhcp;
    return d;
}

inline bytes block_of(const device_info& d) {
    bytes b(parameter_block_size);
    encode_parameter_block({d.id, d.mac, d.ip, d.mask, d.gateway, d.dhcp}, b.data());
    return b;
}

inline bytes discovery(const device_info& d) { return datagram(read_command, 8, 25, 0, block_of(d)); }

// A write answer to a set-parameters request: the printer's record as it now stands.
inline bytes confirmation(const device_info& shown) {
    return datagram(write_command, item_parameters, parameters_length, shown.id, block_of(shown));
}

inline bytes password_confirmation(std::int32_t id, const std::string& password) {
    bytes field(text_field_size);
    std::copy(password.begin(), password.end(), field.begin());
    return datagram(write_command, item_password, password_length, id, field);
}

// A status answer: the ID, item and length of the request it refuses, then the code.
inline bytes refusal(std::int32_t id, std::uint8_t item, std::uint8_t length, std::uint8_t status) {
    return datagram(write_command | status_bit, item, length, id, {status});
}

inline bytes parameters_refusal(std::int32_t id, std::uint8_t status) {
    return refusal(id, item_parameters, parameters_length, status);
}

inline bytes password_refusal(std::int32_t id, std::uint8_t status) {
    return refusal(id, item_password, password_length, status);
}

// Lists a record the way a printer's discovery answer does, with no listener told.
inline void seed(const device_info& d) {
    printer_registry& registry = printer_registry::instance();
    const std::vector<registry_listener*> listening = registry.listeners();
    for (registry_listener* listener : listening) registry.remove_listener(listener);
    const bytes datagram = discovery(d);
    registry.on_receive(datagram.data(), static_cast<std::int32_t>(datagram.size()), d.ip.data(), 6001, nullptr);
    for (registry_listener* listener : listening) registry.add_listener(listener);
}

// The registry's record of `d`, listed through seed.
inline device_info& listed(const device_info& d) {
    seed(d);
    return *printer_registry::instance().records().back();
}

// Hands an answer to the registry as if it had arrived from `sender`; listeners are told.
inline void deliver(const bytes& datagram, const ipv4_bytes& sender) {
    printer_registry::instance().on_receive(datagram.data(), static_cast<std::int32_t>(datagram.size()), sender.data(),
                                            printer_port, nullptr);
}
