// Ethernet frames built and read by hand, for what the UDP socket cannot do: learn the MAC
// address an answer came from, send a write to one printer's MAC, and probe an address by ARP.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/wire.h"
#include "link/namespace.h"

namespace vornel::link {

constexpr std::size_t ethernet_minimum_frame = 60;  // without the frame check sequence

struct udp_endpoint {
    mac_bytes mac;
    ipv4_bytes ip;
    std::uint16_t port;  // host byte order
};

// An Ethernet II frame carrying IPv4 (header of 20 bytes, no options, TTL 64, DF clear, the
// given identification) and UDP, both checksums right; padded to the 60-byte minimum.
// Throws std::length_error for a payload longer than one IPv4 datagram holds (65,507 bytes).
std::vector<std::uint8_t> udp_frame(const udp_endpoint& from, const udp_endpoint& to, const std::uint8_t* payload,
                                    std::size_t length, std::uint16_t identification);

struct received_udp {
    mac_bytes source_mac;
    mac_bytes destination_mac;
    ipv4_bytes source_ip, destination_ip;
    std::uint16_t source_port, destination_port;  // host byte order
    const std::uint8_t* payload;                  // into the frame
    std::size_t length;
};

// The UDP datagram a captured frame carries, or nothing: not IPv4/UDP, truncated, a fragment,
// header lengths or totals that do not fit, a wrong IPv4 header checksum or a wrong UDP checksum
// (0 means none). Ethernet padding after the IP total length is ignored. An 802.1Q tag is accepted.
// A UDP length shorter than the IP payload is taken as the datagram's end, as the kernel does.
// `trusted`: the UDP checksum is not checked, for a frame whose datagram the kernel checks on its
// way to a socket anyway; one from a virtual link on this host may carry it not yet filled in.
enum class udp_checksum { checked, trusted };
std::optional<received_udp> parse_udp_frame(const std::uint8_t* frame, std::size_t length,
                                            udp_checksum checksum = udp_checksum::checked);

// An ARP probe for `target` (RFC 5227): broadcast, sender hardware address `own`, sender protocol
// address 0.0.0.0, target hardware address zero; padded to 60 bytes.
std::vector<std::uint8_t> arp_probe(const mac_bytes& own, const ipv4_bytes& target);

struct arp_packet {
    bool reply;  // operation 2; false for a request (1)
    mac_bytes sender_mac;
    ipv4_bytes sender_ip, target_ip;

    bool operator==(const arp_packet&) const = default;
};

// An Ethernet/IPv4 ARP request or reply, or nothing (other hardware or protocol types, lengths,
// operations). An 802.1Q tag is accepted. The sender MAC is the one inside the packet, not the
// frame's source.
std::optional<arp_packet> parse_arp(const std::uint8_t* frame, std::size_t length);

// Whether an ARP packet shows `address` held by a device other than `own` (RFC 5227's conflict
// rule: its sender address is `address`, or it is another device's probe for `address`).
// Nobody holds 0.0.0.0.
bool shows_held(const arp_packet& packet, const ipv4_bytes& address, const mac_bytes& own);

}  // namespace vornel::link
