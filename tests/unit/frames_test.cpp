// Ethernet frames with IPv4 and UDP as bytes: checksums worked out apart from the code, round
// trips, and the captured frames that must be refused; ARP probes, packets and conflicts.
#include "link/frames.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/byte_tables.h"

using namespace vornel::link;

namespace {

const udp_endpoint host{{0x02, 0x00, 0x00, 0x00, 0x00, 0x01}, {192, 168, 1, 10}, 50000};
const udp_endpoint printer{{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, {192, 168, 1, 100}, 6001};

const bytes search = {0x24, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x08, 0x19};

// Where the headers start in an untagged frame.
constexpr std::size_t ip_at = 14;
constexpr std::size_t udp_at = 34;
constexpr std::size_t payload_at = 42;

// The host's search request sent to the printer's MAC, identification 0x1234. The checksums
// were summed by hand and with python3, not with the code under test.
const bytes search_frame = join({
    {
        0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E,  // destination: the printer
        0x02, 0x00, 0x00, 0x00, 0x00, 0x01,  // source: the host
        0x08, 0x00,                          // IPv4
    },
    {
        0x45, 0x00,          // version 4, 20-byte header; type of service 0
        0x00, 0x25,          // total length 37 = 20 + 8 + 9
        0x12, 0x34,          // identification
        0x00, 0x00,          // DF clear, not a fragment
        0x40, 0x11,          // TTL 64, UDP
        0xE4, 0xD5,          // header checksum
        192,  168,  1, 10,   // source
        192,  168,  1, 100,  // destination
    },
    {
        0xC3, 0x50,  // source port 50000
        0x17, 0x71,  // destination port 6001
        0x00, 0x11,  // UDP length 17 = 8 + 9
        0x61, 0x43,  // over the pseudo-header, the UDP header and the odd-length payload
    },
    search,
    bytes(9, 0x00),  // 51 bytes padded to 60
});

// Two payload bytes whose sum leaves a computed checksum of 0, which is sent as all ones.
const bytes zero_sum_frame = join({
    {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00},
    {
        0x45, 0x00, 0x00, 0x1E,                          // total length 30
        0x12, 0x34, 0x00, 0x00, 0x40, 0x11, 0xE4, 0xDC,  // header checksum
        192,  168,  1,    10,   192,  168,  1,    100,
    },
    {
        0xC3, 0x50, 0x17, 0x71, 0x00, 0x0A,  // UDP length 10
        0xFF, 0xFF,                          // 0 would say "no checksum"
        0xA1, 0x59,                          // payload
    },
    bytes(16, 0x00),
});

bytes built(const bytes& payload) { return udp_frame(host, printer, payload.data(), payload.size(), 0x1234); }

std::optional<received_udp> parsed(const bytes& frame) { return parse_udp_frame(frame.data(), frame.size()); }

bytes payload_of(const received_udp& datagram) { return bytes(datagram.payload, datagram.payload + datagram.length); }

std::uint16_t u16_at(const bytes& frame, std::size_t at) {
    return static_cast<std::uint16_t>(frame[at] << 8 | frame[at + 1]);
}

void put_u16_at(bytes& frame, std::size_t at, std::uint16_t value) {
    frame[at] = static_cast<std::uint8_t>(value >> 8);
    frame[at + 1] = static_cast<std::uint8_t>(value);
}

// A fresh IPv4 header checksum after a test changed the header, so that only the change is wrong.
void reseal_ip(bytes& frame, std::size_t header_length = 20) {
    put_u16_at(frame, ip_at + 10, 0);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < header_length; i += 2) sum += u16_at(frame, ip_at + i);
    while (sum > 0xFFFF) sum = (sum & 0xFFFF) + (sum >> 16);
    put_u16_at(frame, ip_at + 10, static_cast<std::uint16_t>(~sum));
}

TEST(UdpFrame, MatchesFramesSummedByHand) {
    EXPECT_EQ(built(search), search_frame);
    EXPECT_EQ(built({0xA1, 0x59}), zero_sum_frame);
}

TEST(UdpFrame, ReadsTheFrameSummedByHand) {
    const auto datagram = parsed(search_frame);
    ASSERT_TRUE(datagram);
    EXPECT_EQ(datagram->source_mac, host.mac);
    EXPECT_EQ(datagram->destination_mac, printer.mac);
    EXPECT_EQ(datagram->source_ip, host.ip);
    EXPECT_EQ(datagram->destination_ip, printer.ip);
    EXPECT_EQ(datagram->source_port, 50000);
    EXPECT_EQ(datagram->destination_port, 6001);
    EXPECT_EQ(datagram->payload, search_frame.data() + payload_at);  // not a copy
    EXPECT_EQ(payload_of(*datagram), search);
    EXPECT_TRUE(parsed(zero_sum_frame));
}

TEST(UdpFrame, RoundTripsPayloadsOfEverySize) {
    // Empty, odd, the 18 bytes that fill 60 exactly, one more, a full Ethernet MTU and an IPv4 datagram's largest.
    for (std::size_t size : {0u, 1u, 9u, 18u, 19u, 42u, 1472u, 65507u}) {
        SCOPED_TRACE(size);
        bytes payload(size);
        for (std::size_t i = 0; i < size; ++i) payload[i] = static_cast<std::uint8_t>(i * 7 + 3);
        const bytes frame = udp_frame(printer, host, payload.data(), payload.size(), 0xBEEF);
        EXPECT_EQ(frame.size(), std::max<std::size_t>(60, payload_at + size));
        EXPECT_EQ(u16_at(frame, ip_at + 4), 0xBEEF);
        const auto datagram = parsed(frame);
        ASSERT_TRUE(datagram);
        EXPECT_EQ(datagram->source_mac, printer.mac);
        EXPECT_EQ(datagram->destination_mac, host.mac);
        EXPECT_EQ(datagram->source_ip, printer.ip);
        EXPECT_EQ(datagram->destination_ip, host.ip);
        EXPECT_EQ(datagram->source_port, printer.port);
        EXPECT_EQ(datagram->destination_port, host.port);
        EXPECT_EQ(payload_of(*datagram), payload);
    }
}

TEST(UdpFrame, RefusesAPayloadNoIpv4DatagramHolds) {
    const bytes payload(65508);
    EXPECT_THROW(udp_frame(host, printer, payload.data(), payload.size(), 0), std::length_error);
}

struct frame_case {
    std::string name;
    std::function<void(bytes&)> change;
};

TEST(ParseUdpFrame, AcceptsWhatRealStacksSend) {
    const std::vector<frame_case> cases = {
        {"padding that is not zero", [](bytes& f) { std::fill(f.begin() + 51, f.end(), 0xAA); }},
        {"DF set",
         [](bytes& f) {
             f[ip_at + 6] = 0x40;
             reseal_ip(f);
         }},
        {"no UDP checksum", [](bytes& f) { put_u16_at(f, udp_at + 6, 0); }},
        {"802.1Q tag, VLAN 5",
         [](bytes& f) {
             f.insert(f.begin() + 12, {0x81, 0x00, 0x00, 0x05});
         }},
        {"four bytes of IPv4 options",
         [](bytes& f) {
             f.insert(f.begin() + udp_at, {0x01, 0x01, 0x01, 0x01});  // no-operation options
             f[ip_at] = 0x46;
             put_u16_at(f, ip_at + 2, 41);
             reseal_ip(f, 24);
         }},
        {"IP total length past the UDP length",  // the byte after the datagram is padding
         [](bytes& f) {
             put_u16_at(f, ip_at + 2, 38);
             reseal_ip(f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bytes frame = search_frame;
        c.change(frame);
        const auto datagram = parsed(frame);
        ASSERT_TRUE(datagram);
        EXPECT_EQ(datagram->source_mac, host.mac);
        EXPECT_EQ(datagram->source_ip, host.ip);
        EXPECT_EQ(datagram->source_port, host.port);
        EXPECT_EQ(payload_of(*datagram), search);
    }
}

TEST(ParseUdpFrame, RefusesFramesThatDoNotCarryOneWholeUdpDatagram) {
    // Each change but the checksum ones leaves the IPv4 header checksum right, so that only it is wrong.
    const std::vector<frame_case> cases = {
        {"no ethertype", [](bytes& f) { f.resize(13); }},
        {"ends inside the IPv4 header", [](bytes& f) { f.resize(ip_at + 19); }},
        {"ends inside the 802.1Q tag",
         [](bytes& f) {
             f.resize(12);
             f.insert(f.end(), {0x81, 0x00, 0x00});
         }},
        {"ARP", [](bytes& f) { put_u16_at(f, 12, 0x0806); }},
        {"IPv6", [](bytes& f) { put_u16_at(f, 12, 0x86DD); }},
        {"802.1Q tag around ARP",
         [](bytes& f) {
             f.insert(f.begin() + 12, {0x81, 0x00, 0x00, 0x05});
             f[17] = 0x06;
         }},
        {"version 6 behind the IPv4 ethertype",
         [](bytes& f) {
             f[ip_at] = 0x65;
             reseal_ip(f);
         }},
        {"IHL 4",
         [](bytes& f) {
             f[ip_at] = 0x44;
             reseal_ip(f, 16);
         }},
        {"IHL 15, past the total length",
         [](bytes& f) {
             f[ip_at] = 0x4F;
             reseal_ip(f);
         }},
        {"total length past the frame",
         [](bytes& f) {
             put_u16_at(f, ip_at + 2, 47);
             reseal_ip(f);
         }},
        {"IPv4 header and nothing after it",
         [](bytes& f) {
             f.resize(udp_at);
             put_u16_at(f, ip_at + 2, 20);
             reseal_ip(f);
         }},
        {"total length short of a UDP header",
         [](bytes& f) {
             put_u16_at(f, ip_at + 2, 27);
             reseal_ip(f);
         }},
        {"first fragment, more to come",
         [](bytes& f) {
             f[ip_at + 6] = 0x20;
             reseal_ip(f);
         }},
        {"last fragment, offset 8",
         [](bytes& f) {
             put_u16_at(f, ip_at + 6, 0x0001);
             reseal_ip(f);
         }},
        {"TCP",
         [](bytes& f) {
             f[ip_at + 9] = 6;
             reseal_ip(f);
         }},
        {"wrong IPv4 header checksum", [](bytes& f) { f[ip_at + 11] ^= 0x01; }},
        {"payload changed under the UDP checksum", [](bytes& f) { f[payload_at] ^= 0x01; }},
        {"addressed elsewhere than the UDP checksum says",  // the pseudo-header counts
         [](bytes& f) {
             f[ip_at + 19] = 101;
             reseal_ip(f);
         }},
        // The UDP checksum off, so that only the length is wrong.
        {"UDP length past the IP payload",
         [](bytes& f) {
             put_u16_at(f, udp_at + 4, 18);
             put_u16_at(f, udp_at + 6, 0);
         }},
        {"UDP length under its header",
         [](bytes& f) {
             put_u16_at(f, udp_at + 4, 7);
             put_u16_at(f, udp_at + 6, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bytes frame = search_frame;
        c.change(frame);
        const bytes exact(frame.begin(), frame.end());  // no spare capacity: a read past the end shows under ASan
        EXPECT_FALSE(parsed(exact));
    }
}

// A frame from a virtual link on this host may carry its UDP checksum not yet filled in: read
// trusted, as the kernel's socket checks the datagram anyway; read checked, refused.
TEST(UdpFrame, TrustedReadsAChecksumLeftUnfilled) {
    bytes frame = search_frame;
    put_u16_at(frame, udp_at + 6, 0x1234);
    EXPECT_FALSE(parse_udp_frame(frame.data(), frame.size()));
    const auto read = parse_udp_frame(frame.data(), frame.size(), udp_checksum::trusted);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->source_port, 50000);
}

const mac_bytes other_device = {0x02, 0x00, 0x00, 0x00, 0x00, 0x02};

TEST(ArpProbe, IsABroadcastRequestFromNoAddress) {
    const bytes expected = join({
        {
            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // destination: broadcast
            0x02, 0x00, 0x00, 0x00, 0x00, 0x01,  // source: the host
            0x08, 0x06,                          // ARP
        },
        {
            0x00, 0x01,                          // hardware: Ethernet
            0x08, 0x00,                          // protocol: IPv4
            0x06, 0x04,                          // address lengths
            0x00, 0x01,                          // request
            0x02, 0x00, 0x00, 0x00, 0x00, 0x01,  // sender MAC: the host
            0,    0,    0,    0,                 // sender address: none yet
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // target MAC: unknown
            192,  168,  1,    100,               // the address probed
        },
        bytes(18, 0x00),  // 42 bytes padded to 60
    });
    const bytes probe = arp_probe(host.mac, printer.ip);
    EXPECT_EQ(probe, expected);
    EXPECT_EQ(parse_arp(probe.data(), probe.size()), (arp_packet{false, host.mac, {0, 0, 0, 0}, printer.ip}));
}

// The printer answering the host: 192.168.1.100 is at 00-1A-2B-3C-4D-5E.
const bytes arp_reply_frame = join({
    {0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x08, 0x06},
    {
        0x00, 0x01, 0x08, 0x00, 0x06, 0x04, 0x00, 0x02,  // reply
        0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E,              // sender MAC: the printer
        192,  168,  1,    100,                           // sender address
        0x02, 0x00, 0x00, 0x00, 0x00, 0x01,              // target MAC: the host
        192,  168,  1,    10,                            // target address
    },
    bytes(18, 0x00),
});

TEST(ParseArp, ReadsEthernetIpv4RequestsAndRepliesOnly) {
    const arp_packet printer_reply{true, printer.mac, printer.ip, host.ip};
    struct arp_case {
        std::string name;
        std::function<void(bytes&)> change;
        std::optional<arp_packet> expected;
    };
    const std::vector<arp_case> cases = {
        {"reply", [](bytes&) {}, printer_reply},
        {"request", [](bytes& f) { f[21] = 1; }, arp_packet{false, printer.mac, printer.ip, host.ip}},
        {"unpadded, as the host's own frames are captured", [](bytes& f) { f.resize(42); }, printer_reply},
        {"802.1Q tag, VLAN 5",
         [](bytes& f) {
             f.insert(f.begin() + 12, {0x81, 0x00, 0x00, 0x05});
         },
         printer_reply},
        {"frame source other than the sender MAC",  // a bridge or proxy: the packet's sender counts
         [](bytes& f) { std::copy(other_device.begin(), other_device.end(), f.begin() + 6); }, printer_reply},
        {"ends before the target address", [](bytes& f) { f.resize(41); }, std::nullopt},
        {"IPv4 ethertype", [](bytes& f) { f[13] = 0x00; }, std::nullopt},
        {"hardware type 6, IEEE 802", [](bytes& f) { f[15] = 6; }, std::nullopt},
        {"protocol type IPv6",
         [](bytes& f) {
             f[16] = 0x86;
             f[17] = 0xDD;
         },
         std::nullopt},
        {"hardware address length 8", [](bytes& f) { f[18] = 8; }, std::nullopt},
        {"protocol address length 16", [](bytes& f) { f[19] = 16; }, std::nullopt},
        {"operation 0", [](bytes& f) { f[21] = 0; }, std::nullopt},
        {"operation 3, RARP request", [](bytes& f) { f[21] = 3; }, std::nullopt},
        {"operation 258",
         [](bytes& f) {
             f[20] = 1;
             f[21] = 2;
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bytes frame = arp_reply_frame;
        c.change(frame);
        const bytes exact(frame.begin(), frame.end());
        EXPECT_EQ(parse_arp(exact.data(), exact.size()), c.expected);
    }
}

TEST(ShowsHeld, FollowsTheConflictRule) {
    const ipv4_bytes wanted = {192, 168, 1, 100};
    const ipv4_bytes none = {0, 0, 0, 0};
    const ipv4_bytes neighbour = {192, 168, 1, 7};
    struct held_case {
        std::string name;
        arp_packet packet;
        ipv4_bytes address;
        bool held;
    };
    const std::vector<held_case> cases = {
        {"a reply from the holder", {true, other_device, wanted, host.ip}, wanted, true},
        {"an announcement by the holder", {false, other_device, wanted, wanted}, wanted, true},
        {"a request the holder sends", {false, other_device, wanted, neighbour}, wanted, true},
        {"another device's probe for it", {false, other_device, none, wanted}, wanted, true},
        {"a reply from 0.0.0.0, which no probe is", {true, other_device, none, wanted}, wanted, false},
        {"another device asking who has it", {false, other_device, neighbour, wanted}, wanted, false},
        {"another device's probe for a different address", {false, other_device, none, neighbour}, wanted, false},
        {"a reply for a different address", {true, other_device, neighbour, host.ip}, wanted, false},
        {"our own probe, captured back", {false, host.mac, none, wanted}, wanted, false},
        {"our own announcement, captured back", {false, host.mac, wanted, wanted}, wanted, false},
        {"a probe asked about 0.0.0.0", {false, other_device, none, wanted}, none, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shows_held(c.packet, c.address, host.mac), c.held);
    }
}

}  // namespace
