// Byte layouts of Ethernet II, IPv4, UDP and ARP, as far as sending a write to one MAC
// address, reading where an answer came from and probing an address need them.
#include "link/frames.h"

#include <algorithm>
#include <stdexcept>

#include "link/namespace.h"

namespace vornel::link {

namespace {

constexpr std::size_t mac_size = 6;
constexpr std::size_t ethernet_header = 14;
constexpr std::size_t vlan_tag = 4;
constexpr std::size_t ipv4_header = 20;  // without options
constexpr std::size_t udp_header = 8;

constexpr std::uint16_t ethertype_ipv4 = 0x0800;
constexpr std::uint16_t ethertype_vlan = 0x8100;
constexpr std::uint16_t ethertype_arp = 0x0806;
constexpr std::uint8_t protocol_udp = 17;
constexpr std::uint8_t default_ttl = 64;
constexpr std::size_t arp_size = 28;  // Ethernet and IPv4 addresses
constexpr std::uint16_t arp_hardware_ethernet = 1;
constexpr std::uint16_t arp_request = 1;
constexpr std::uint16_t arp_reply = 2;
constexpr std::size_t largest_udp_payload = 0xFFFF - ipv4_header - udp_header;

void put_u16(std::uint16_t value, std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(value >> 8);
    out[1] = static_cast<std::uint8_t>(value);
}

std::uint16_t get_u16(const std::uint8_t* in) { return static_cast<std::uint16_t>(in[0] << 8 | in[1]); }

template <std::size_t N>
std::array<std::uint8_t, N> get_bytes(const std::uint8_t* in) {
    std::array<std::uint8_t, N> bytes;
    std::copy_n(in, N, bytes.begin());
    return bytes;
}

// RFC 1071: 16-bit big-endian words added with end-around carry; an odd last byte is the high half.
std::uint16_t ones_complement_sum(const std::uint8_t* data, std::size_t length, std::uint32_t sum = 0) {
    for (std::size_t i = 0; i + 1 < length; i += 2) sum += get_u16(data + i);
    if (length % 2 != 0) sum += std::uint32_t{data[length - 1]} << 8;
    while (sum > 0xFFFF) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(sum);
}

// The part of the UDP checksum that comes from the IPv4 pseudo-header.
std::uint16_t pseudo_header_sum(const ipv4_bytes& source, const ipv4_bytes& destination, std::uint16_t udp_length) {
    std::uint8_t pseudo[12] = {};
    std::copy(source.begin(), source.end(), pseudo);
    std::copy(destination.begin(), destination.end(), pseudo + 4);
    pseudo[9] = protocol_udp;
    put_u16(udp_length, pseudo + 10);
    return ones_complement_sum(pseudo, sizeof pseudo);
}

// The ethertype and where the payload starts, past at most one 802.1Q tag; nothing for a runt.
struct ethernet_view {
    std::uint16_t type;
    std::size_t payload;
};

std::optional<ethernet_view> read_ethernet(const std::uint8_t* frame, std::size_t length) {
    if (length < ethernet_header) return std::nullopt;
    const std::uint16_t type = get_u16(frame + 12);
    if (type != ethertype_vlan) return ethernet_view{type, ethernet_header};
    if (length < ethernet_header + vlan_tag) return std::nullopt;
    return ethernet_view{get_u16(frame + 16), ethernet_header + vlan_tag};
}

void put_ethernet(const mac_bytes& destination, const mac_bytes& source, std::uint16_t type, std::uint8_t* out) {
    std::copy(destination.begin(), destination.end(), out);
    std::copy(source.begin(), source.end(), out + mac_size);
    put_u16(type, out + 12);
}

}  // namespace

std::vector<std::uint8_t> udp_frame(const udp_endpoint& from, const udp_endpoint& to, const std::uint8_t* payload,
                                    std::size_t length, std::uint16_t identification) {
    if (length > largest_udp_payload) throw std::length_error("UDP payload longer than an IPv4 datagram holds");
    const auto udp_length = static_cast<std::uint16_t>(udp_header + length);
    std::vector<std::uint8_t> frame(std::max(ethernet_header + ipv4_header + udp_length, ethernet_minimum_frame));
    put_ethernet(to.mac, from.mac, ethertype_ipv4, frame.data());

    std::uint8_t* ip = frame.data() + ethernet_header;
    ip[0] = 0x45;  // version 4, five words of header
    put_u16(static_cast<std::uint16_t>(ipv4_header + udp_length), ip + 2);
    put_u16(identification, ip + 4);
    ip[8] = default_ttl;
    ip[9] = protocol_udp;
    std::copy(from.ip.begin(), from.ip.end(), ip + 12);
    std::copy(to.ip.begin(), to.ip.end(), ip + 16);
    put_u16(static_cast<std::uint16_t>(~ones_complement_sum(ip, ipv4_header)), ip + 10);

    std::uint8_t* udp = ip + ipv4_header;
    put_u16(from.port, udp);
    put_u16(to.port, udp + 2);
    put_u16(udp_length, udp + 4);
    if (length != 0) std::copy_n(payload, length, udp + udp_header);
    auto sum = static_cast<std::uint16_t>(
        ~ones_complement_sum(udp, udp_length, pseudo_header_sum(from.ip, to.ip, udp_length)));
    // A checksum of 0 would read as "none": RFC 768 sends its other form, all ones.
    put_u16(sum == 0 ? 0xFFFF : sum, udp + 6);
    return frame;
}

std::optional<received_udp> parse_udp_frame(const std::uint8_t* frame, std::size_t length, udp_checksum checksum) {
    const auto ethernet = read_ethernet(frame, length);
    if (!ethernet || ethernet->type != ethertype_ipv4) return std::nullopt;
    const std::uint8_t* ip = frame + ethernet->payload;
    const std::size_t available = length - ethernet->payload;
    if (available < ipv4_header || ip[0] >> 4 != 4) return std::nullopt;

    const std::size_t header_length = std::size_t{ip[0] & 0x0Fu} * 4;
    const std::size_t total_length = get_u16(ip + 2);
    if (header_length < ipv4_header || total_length < header_length + udp_header || total_length > available)
        return std::nullopt;
    // More fragments, or a fragment offset: only a whole datagram carries the UDP header and all its payload.
    if ((get_u16(ip + 6) & 0x3FFF) != 0 || ip[9] != protocol_udp) return std::nullopt;
    if (ones_complement_sum(ip, header_length) != 0xFFFF) return std::nullopt;

    const std::uint8_t* udp = ip + header_length;
    const std::uint16_t udp_length = get_u16(udp + 4);
    if (udp_length < udp_header || udp_length > total_length - header_length) return std::nullopt;

    received_udp datagram{};
    datagram.destination_mac = get_bytes<mac_size>(frame);
    datagram.source_mac = get_bytes<mac_size>(frame + mac_size);
    datagram.source_ip = get_bytes<4>(ip + 12);
    datagram.destination_ip = get_bytes<4>(ip + 16);
    if (checksum == udp_checksum::checked && get_u16(udp + 6) != 0 &&
        ones_complement_sum(udp, udp_length,
                            pseudo_header_sum(datagram.source_ip, datagram.destination_ip, udp_length)) != 0xFFFF)
        return std::nullopt;
    datagram.source_port = get_u16(udp);
    datagram.destination_port = get_u16(udp + 2);
    datagram.payload = udp + udp_header;
    datagram.length = udp_length - udp_header;
    return datagram;
}

std::vector<std::uint8_t> arp_probe(const mac_bytes& own, const ipv4_bytes& target) {
    std::vector<std::uint8_t> frame(ethernet_minimum_frame);
    constexpr mac_bytes broadcast = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    put_ethernet(broadcast, own, ethertype_arp, frame.data());
    std::uint8_t* arp = frame.data() + ethernet_header;
    put_u16(arp_hardware_ethernet, arp);
    put_u16(ethertype_ipv4, arp + 2);
    arp[4] = mac_size;
    arp[5] = 4;
    put_u16(arp_request, arp + 6);
    std::copy(own.begin(), own.end(), arp + 8);
    // Sender address 0.0.0.0 and target MAC zero: the vector is zeroed already.
    std::copy(target.begin(), target.end(), arp + 24);
    return frame;
}

std::optional<arp_packet> parse_arp(const std::uint8_t* frame, std::size_t length) {
    const auto ethernet = read_ethernet(frame, length);
    if (!ethernet || ethernet->type != ethertype_arp || length - ethernet->payload < arp_size) return std::nullopt;
    const std::uint8_t* arp = frame + ethernet->payload;
    const std::uint16_t operation = get_u16(arp + 6);
    if (get_u16(arp) != arp_hardware_ethernet || get_u16(arp + 2) != ethertype_ipv4 || arp[4] != mac_size ||
        arp[5] != 4 || (operation != arp_request && operation != arp_reply))
        return std::nullopt;
    return arp_packet{operation == arp_reply, get_bytes<mac_size>(arp + 8), get_bytes<4>(arp + 14),
                      get_bytes<4>(arp + 24)};
}

bool shows_held(const arp_packet& packet, const ipv4_bytes& address, const mac_bytes& own) {
    constexpr ipv4_bytes unspecified{};
    // Our own probes and announcements come back to the capture; a probe's sender 0.0.0.0 holds nothing.
    if (packet.sender_mac == own || address == unspecified) return false;
    if (packet.sender_ip == address) return true;
    // Another device probing for the same address at the same time: both must give it up.
    const bool probe = !packet.reply && packet.sender_ip == unspecified;
    return probe && packet.target_ip == address;
}

}  // namespace vornel::link
