// Ethernet frames with IPv4 and UDP as bytes: checksums worked out apart from the code, round
// trips, and the captured frames that must be refused.
#include "link/frames.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<std::uint8_t>;

bytes join(std::initializer_list<bytes> parts) {
    bytes all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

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
        0x45, 0x00,      // version 4, 20-byte header; type of service 0
        0x00, 0x25,      // total length 37 = 20 + 8 + 9
        0x12, 0x34,      // identification
        0x00, 0x00,      // DF clear, not a fragment
        0x40, 0x11,      // TTL 64, UDP
        0xE4, 0xD5,      // header checksum
        192, 168, 1, 10,   // source
        192, 168, 1, 100,  // destination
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
        0x45, 0x00, 0x00, 0x1E,  // total length 30
        0x12, 0x34, 0x00, 0x00, 0x40, 0x11,
        0xE4, 0xDC,  // header checksum
        192, 168, 1, 10, 192, 168, 1, 100,
    },
    {
        0xC3, 0x50, 0x17, 0x71,
        0x00, 0x0A,  // UDP length 10
        0xFF, 0xFF,  // 0 would say "no checksum"
        0xA1, 0x59,  // payload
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
        {"DF set", [](bytes& f) { f[ip_at + 6] = 0x40; reseal_ip(f); }},
        {"no UDP checksum", [](bytes& f) { put_u16_at(f, udp_at + 6, 0); }},
        {"802.1Q tag, VLAN 5", [](bytes& f) { f.insert(f.begin() + 12, {0x81, 0x00, 0x00, 0x05}); }},
        {"four bytes of IPv4 options",
         [](bytes& f) {
             f.insert(f.begin() + udp_at, {0x01, 0x01, 0x01, 0x01});  // no-operation options
             f[ip_at] = 0x46;
             put_u16_at(f, ip_at + 2, 41);
             reseal_ip(f, 24);
         }},
        {"IP total length past the UDP length",  // the byte after the datagram is padding
         [](bytes& f) { put_u16_at(f, ip_at + 2, 38); reseal_ip(f); }},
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
        {"ends inside the 802.1Q tag", [](bytes& f) { f.resize(12); f.insert(f.end(), {0x81, 0x00, 0x00}); }},
        {"ARP", [](bytes& f) { put_u16_at(f, 12, 0x0806); }},
        {"IPv6", [](bytes& f) { put_u16_at(f, 12, 0x86DD); }},
        {"802.1Q tag around ARP", [](bytes& f) { f.insert(f.begin() + 12, {0x81, 0x00, 0x00, 0x05}); f[17] = 0x06; }},
        {"version 6 behind the IPv4 ethertype", [](bytes& f) { f[ip_at] = 0x65; reseal_ip(f); }},
        {"IHL 4", [](bytes& f) { f[ip_at] = 0x44; reseal_ip(f, 16); }},
        {"IHL 15, past the total length", [](bytes& f) { f[ip_at] = 0x4F; reseal_ip(f); }},
        {"total length past the frame", [](bytes& f) { put_u16_at(f, ip_at + 2, 47); reseal_ip(f); }},
        {"IPv4 header and nothing after it",
         [](bytes& f) { f.resize(udp_at); put_u16_at(f, ip_at + 2, 20); reseal_ip(f); }},
        {"total length short of a UDP header", [](bytes& f) { put_u16_at(f, ip_at + 2, 27); reseal_ip(f); }},
        {"first fragment, more to come", [](bytes& f) { f[ip_at + 6] = 0x20; reseal_ip(f); }},
        {"last fragment, offset 8", [](bytes& f) { put_u16_at(f, ip_at + 6, 0x0001); reseal_ip(f); }},
        {"TCP", [](bytes& f) { f[ip_at + 9] = 6; reseal_ip(f); }},
        {"wrong IPv4 header checksum", [](bytes& f) { f[ip_at + 11] ^= 0x01; }},
        {"payload changed under the UDP checksum", [](bytes& f) { f[payload_at] ^= 0x01; }},
        {"addressed elsewhere than the UDP checksum says",  // the pseudo-header counts
         [](bytes& f) { f[ip_at + 19] = 101; reseal_ip(f); }},
        // The UDP checksum off, so that only the length is wrong.
        {"UDP length past the IP payload", [](bytes& f) { put_u16_at(f, udp_at + 4, 18); put_u16_at(f, udp_at + 6, 0); }},
        {"UDP length under its header", [](bytes& f) { put_u16_at(f, udp_at + 4, 7); put_u16_at(f, udp_at + 6, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bytes frame = search_frame;
        c.change(frame);
        const bytes exact(frame.begin(), frame.end());  // no spare capacity: a read past the end shows under ASan
        EXPECT_FALSE(parsed(exact));
    }
}

}  // namespace
