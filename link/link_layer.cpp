// Layer 2 through libpcap: a handle per interface, opened while the program may and kept after
// every capability is dropped.
#include "link/link_layer.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pcap/pcap.h>
#include <sys/capability.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>

#include "link/frames.h"
#include "net/interface_table.h"
#include "link/namespace.h"

namespace vornel::link {

namespace {

// Answers from the printers' port and ARP, coming in: all the handles are for.
constexpr char capture_filter[] = "arp or (udp and src port 6001)";
// Room in the kernel's ring for a burst of answers like the UDP socket's.
constexpr int capture_buffer_bytes = 32 * 1024 * 1024;
// A longer frame arrives cut to this many bytes, and `caplen`, the length that `drain` parses by,
// shows the cut.
constexpr int capture_length = 600;
// Beyond these, what was seen and never asked for is forgotten.
constexpr std::size_t most_sources = 200'000;
constexpr std::size_t most_arp_seen = 100'000;

// A program file marked `cap_net_raw+p` starts with the capability permitted but not in effect, so
// it has to be raised here before a capture can open. False when it is not permitted or the raise
// fails.
bool may_capture() {
    cap_t caps = cap_get_proc();
    if (!caps) return false;
    cap_flag_value_t permitted = CAP_CLEAR;
    cap_get_flag(caps, CAP_NET_RAW, CAP_PERMITTED, &permitted);
    bool raised = false;
    if (permitted == CAP_SET) {
        const cap_value_t raw = CAP_NET_RAW;
        raised = cap_set_flag(caps, CAP_EFFECTIVE, 1, &raw, CAP_SET) == 0 && cap_set_proc(caps) == 0;
    }
    cap_free(caps);
    return raised;
}

// `cap_init` gives a set with all flags clear. Installing it empties the permitted set too, so
// `may_capture` could not raise the right again afterwards.
bool drop_capabilities() {
    cap_t none = cap_init();
    if (!none) return false;
    const bool dropped = cap_set_proc(none) == 0;
    cap_free(none);
    return dropped;
}

// Six bytes of fixed width (address, then port with the high byte first: 6001 gives 0x17 0x71)
// come before the payload, so two different answers cannot run together into one key. Zero bytes
// in the payload are kept, because the length is given.
std::string key_of(const ipv4_bytes& ip, std::uint16_t port, const std::uint8_t* data, std::size_t length) {
    std::string key(reinterpret_cast<const char*>(ip.data()), 4);
    key += static_cast<char>(port >> 8);
    key += static_cast<char>(port & 0xFF);
    key.append(reinterpret_cast<const char*>(data), length);
    return key;
}

// A plain copy: `address` is in network byte order, so its bytes already lie in the order the
// address is written, whatever the host's byte order.
ipv4_bytes bytes_of(std::uint32_t address) {
    ipv4_bytes b;
    std::memcpy(b.data(), &address, 4);
    return b;
}

}  // namespace

// One interface with its open capture, hardware address and IPv4 addresses. It owns `pcap`.
struct link_layer::handle {
    pcap_t* pcap = nullptr;
    std::string name;
    mac_bytes own{};
    std::vector<local_interface> addresses;

    // Also runs when `open_and_drop_capabilities` gives up on an interface halfway, where `pcap`
    // may be null or created but not activated.
    ~handle() {
        if (pcap) pcap_close(pcap);
    }
    bool holds(const ipv4_bytes& address) const {
        std::uint32_t a;
        std::memcpy(&a, address.data(), 4);
        return std::any_of(addresses.begin(), addresses.end(),
                           [a](const local_interface& i) { return (a & i.mask) == (i.address & i.mask); });
    }
    // The interface's own address in the subnet of `address`, the first where several match. 0
    // means none, which cannot happen for a handle that `handle_for` chose by the same test.
    std::uint32_t source_for(const ipv4_bytes& address) const {
        std::uint32_t a;
        std::memcpy(&a, address.data(), 4);
        for (const local_interface& i : addresses)
            if ((a & i.mask) == (i.address & i.mask)) return i.address;
        return 0;
    }
};

link_layer& link_layer::instance() {
    static link_layer layer;
    return layer;
}

// Defined here and not in the header, because the vector of `unique_ptr` needs the complete
// `handle` type to delete its elements.
link_layer::link_layer() = default;
link_layer::~link_layer() = default;

// The order matters: raise the right, open the handles, then drop. A capture opened while the
// right is in effect goes on working without it.
void link_layer::open_and_drop_capabilities() {
    const bool may = may_capture();
    if (may) {
        // If the table cannot be read it counts as empty; no interface then gets an address, and
        // the cause ends as `no_interface`.
        const auto local = read_local_interfaces().value_or(std::vector<local_interface>{});
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) == 0) {
            for (const ifaddrs* a = list; a; a = a->ifa_next) {
                // The AF_PACKET entry of an interface carries its hardware address and index; its
                // IPv4 addresses are joined from `local` by that index below.
                if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK) ||
                    !(a->ifa_flags & IFF_UP))
                    continue;
                const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
                if (ll->sll_halen != 6) continue;
                auto h = std::make_unique<handle>();
                h->name = a->ifa_name;
                std::memcpy(h->own.data(), ll->sll_addr, 6);
                for (const local_interface& i : local)
                    if (i.index == static_cast<std::uint32_t>(ll->sll_ifindex) && !i.loopback)
                        h->addresses.push_back(i);
                if (h->addresses.empty()) continue;
                char error[PCAP_ERRBUF_SIZE] = {};
                // A handle from `pcap_create` is not live yet: snapshot length, immediate mode and
                // buffer size must be set before `pcap_activate`.
                h->pcap = pcap_create(h->name.c_str(), error);
                if (!h->pcap) continue;
                pcap_set_snaplen(h->pcap, capture_length);
                // Frames are handed over as they come instead of being held back for a batch, so
                // `source_of` can find the frame of an answer the socket has just received.
                pcap_set_immediate_mode(h->pcap, 1);
                pcap_set_buffer_size(h->pcap, capture_buffer_bytes);
                bpf_program program{};
                // A positive result of `pcap_activate` is a warning and is accepted. Without
                // non-blocking mode `drain` would hang once nothing is waiting, and the direction
                // keeps frames sent from here out of the capture.
                if (pcap_activate(h->pcap) < 0 || pcap_setnonblock(h->pcap, 1, error) != 0 ||
                    pcap_setdirection(h->pcap, PCAP_D_IN) != 0 ||
                    pcap_compile(h->pcap, &program, capture_filter, 1, PCAP_NETMASK_UNKNOWN) != 0)
                    continue;
                const bool filtered = pcap_setfilter(h->pcap, &program) == 0;
                pcap_freecode(&program);
                if (filtered) handles.push_back(std::move(h));
            }
            freeifaddrs(list);
        }
    }
    // Runs on each path, also when no right was found or no interface opened.
    const bool dropped = drop_capabilities();
    if (!dropped) handles.clear();  // a program that cannot let go of its rights keeps no handle
    // The first reason that applies wins: a process without the right that also fails to drop
    // reports `no_capability`.
    cause = active()   ? link_off_cause::none
            : !may     ? link_off_cause::no_capability
            : !dropped ? link_off_cause::could_not_drop
                       : link_off_cause::no_interface;
}

std::string link_layer::why_off() const {
    switch (cause) {
    case link_off_cause::none: return {};
    case link_off_cause::not_opened: return "not opened";
    case link_off_cause::no_capability:
        return "the program may not see frames (it lacks CAP_NET_RAW; as root: setcap cap_net_raw+p on it)";
    case link_off_cause::could_not_drop: return "the program could not drop its capabilities";
    case link_off_cause::no_interface: return "no interface with an IPv4 address could be opened";
    case link_off_cause::closed: return "closed";
    }
    return {};
}

// An earlier reason for being off is kept; `closed` replaces only `none`, so a second call changes
// nothing.
void link_layer::close() {
    handles.clear();
    sources.clear();
    sources_count = 0;
    arp_seen.clear();
    if (cause == link_off_cause::none) cause = link_off_cause::closed;
}

std::vector<std::string> link_layer::interface_names() const {
    std::vector<std::string> names;
    for (const auto& h : handles) names.push_back(h->name);
    return names;
}

// Takes frames until a handle has none waiting or reports an error, then goes on to the next
// handle.
void link_layer::drain() {
    for (const auto& h : handles) {
        pcap_pkthdr* header = nullptr;
        const std::uint8_t* frame = nullptr;
        while (pcap_next_ex(h->pcap, &header, &frame) == 1) {
            const std::size_t length = header->caplen;
            if (const auto arp = parse_arp(frame, length)) {
                // The whole list goes at once when full, which bounds memory at the price of
                // forgetting recent entries too.
                if (arp_seen.size() >= most_arp_seen) arp_seen.clear();
                arp_seen.push_back({arp->sender_ip, arp->sender_mac, 0});
                continue;
            }
            const auto udp = parse_udp_frame(frame, length, udp_checksum::trusted);
            if (!udp || udp->source_port != printer_port) continue;
            if (sources_count >= most_sources) {
                sources.clear();
                sources_count = 0;
            }
            // Identical answers from two devices sharing an address fall under one key, and their
            // MACs queue up in order of capture. The key copies the payload, which points into a
            // buffer that the next `pcap_next_ex` may reuse.
            sources[key_of(udp->source_ip, udp->source_port, udp->payload, udp->length)].push_back(udp->source_mac);
            ++sources_count;
        }
    }
}

// Each match is used up: the oldest MAC for these bytes and this sender is returned and removed.
// Nothing when no such frame was captured.
std::optional<mac_bytes> link_layer::source_of(const std::uint8_t* data, std::size_t length, const sockaddr_in& from) {
    if (handles.empty()) return std::nullopt;
    drain();
    const auto found = sources.find(key_of(bytes_of(from.sin_addr.s_addr), ntohs(from.sin_port), data, length));
    if (found == sources.end()) return std::nullopt;
    const mac_bytes source = found->second.front();
    found->second.pop_front();
    // The count is of queued MACs, not of keys. Erasing an emptied queue keeps `front` above valid
    // for any key that is found.
    --sources_count;
    if (found->second.empty()) sources.erase(found);
    return source;
}

link_layer::handle* link_layer::handle_for(const ipv4_bytes& address) {
    for (const auto& h : handles)
        if (h->holds(address)) return h.get();
    return nullptr;
}

// An empty result means that no frame was tried, so the caller may still use UDP; false means that
// the injection failed.
std::optional<bool> link_layer::send_to_device(const std::uint8_t* data, std::size_t length, const ipv4_bytes& to,
                                               const mac_bytes& device) {
    handle* h = handle_for(to);
    const std::uint16_t port = net_service::instance().local_port();
    if (!h || port == 0) return std::nullopt;
    // The identification wraps from 65535 to 0. An oversized payload makes `udp_frame` throw, and
    // that passes through to the caller.
    const auto frame = udp_frame({h->own, bytes_of(h->source_for(to)), port}, {device, to, printer_port}, data, length,
                                 next_identification++);
    // `pcap_inject` returns the number of bytes written, or a negative value on error.
    return pcap_inject(h->pcap, frame.data(), frame.size()) == static_cast<int>(frame.size());
}

bool link_layer::probe(const ipv4_bytes& address) {
    handle* h = handle_for(address);
    if (!h) return false;
    const auto frame = arp_probe(h->own, address);
    return pcap_inject(h->pcap, frame.data(), frame.size()) == static_cast<int>(frame.size());
}

// Repeats of one address and MAC pair are merged, but two devices claiming one address both stay:
// A, B, A gives A and B, in the order seen.
std::vector<neighbour_entry> link_layer::holders_of(const std::vector<ipv4_bytes>& addresses) {
    drain();
    const std::set<ipv4_bytes> wanted(addresses.begin(), addresses.end());
    std::set<std::pair<ipv4_bytes, mac_bytes>> seen;
    std::vector<neighbour_entry> holders;
    for (const neighbour_entry& e : arp_seen) {
        if (!wanted.contains(e.address) || e.address == ipv4_bytes{}) continue;
        // Compared with all handles, as a frame from one local interface can come in on another.
        const bool ours = std::any_of(handles.begin(), handles.end(), [&e](const auto& h) { return h->own == e.mac; });
        if (!ours && seen.insert({e.address, e.mac}).second) holders.push_back(e);
    }
    return holders;
}

// A false from `send_to_device` is returned as it is, with no second try by UDP; just an empty
// result falls through.
bool send_write(const std::vector<std::uint8_t>& bytes, const ipv4_bytes& to, const std::optional<mac_bytes>& device) {
    link_layer& link = link_layer::instance();
    if (device && link.active())
        if (const auto sent = link.send_to_device(bytes.data(), bytes.size(), to, *device)) return *sent;
    return net_service::instance().send_to(bytes.data(), static_cast<std::int32_t>(bytes.size()), to.data());
}

std::string link_mode_text() {
    const link_layer& link = link_layer::instance();
    if (!link.active()) return "layer 2: off, writes go by address alone: " + link.why_off();
    std::string names;
    for (const std::string& name : link.interface_names()) names += (names.empty() ? "" : ", ") + name;
    return "layer 2: on (" + names + "): writes go to each printer's own MAC address";
}

// Empty when the file cannot be read.
std::string capability_sets() {
    std::ifstream status("/proc/self/status");
    std::string line, sets;
    while (std::getline(status, line))
        if (line.rfind("CapEff:", 0) == 0 || line.rfind("CapPrm:", 0) == 0) {
            if (!sets.empty()) sets += ", ";
            // Both labels are seven characters with the colon. What follows starts with blanks,
            // which the next step strips.
            std::string value = line.substr(7);
            value.erase(0, value.find_first_not_of(" \t"));
            sets += line.substr(0, 6) + " " + value;
        }
    return sets;
}

}  // namespace vornel::link
