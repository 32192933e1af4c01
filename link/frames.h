// Ethernet frames built and read by hand, for what the UDP socket cannot do: learn the MAC
// address an answer came from, send a write to one printer's MAC, and probe an address by ARP.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/wire.h"

constexpr std::size_t ethernet_minimum_frame = 60;  // without the frame check sequence

struct udp_endpoint {
    mac_bytes mac;
    ipv4_bytes ip;
    std::uint16_t port;  // host byte order
};

// An Ethernet II frame carrying IPv4 (header of 20 bytes, no options, TTL 64, DF clear, the
// given identification) and UDP, both checksums right; padded to the 60-byte minimum.
// Throws std::length_error for a payload longer than one IPv4 datagram holds (65,507 bytes).
std::vector<std::uint8_t> udp_frame(const udp_endpoint& from, const udp_endpoint& to,
                                    const std::uint8_t* payload, std::size_t length, std::uint16_t identification);

struct received_udp {
    mac_bytes source_mac;
    mac_bytes destination_mac;
    ipv4_bytes source_ip, destination_ip;
    std::uint16_t source_port, destination_port;  // host byte order
    const std::uint8_t* payload;  // into the frame
    std::size_t length;
};

// The UDP datagram a captured frame carries, or nothing: not IPv4/UDP, truncated, a fragment,
// header lengths or totals that do not fit, a wrong IPv4 header checksum or a wrong UDP checksum
// (0 means none). Ethernet padding after the IP total length is ignored. An 802.1Q tag is accepted.
// A UDP length shorter than the IP payload is taken as the datagram's end, as the kernel does.
std::optional<received_udp> parse_udp_frame(const std::uint8_t* frame, std::size_t length);
