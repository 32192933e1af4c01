// The UDP service: socket set-up, sending, and the one-datagram receive step.
#include "net/net_service.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <utility>

#include "protocol/pointer_table.h"
#include "protocol/standard_descriptors.h"
#include "protocol/text_forms.h"
#include "protocol/wire.h"
#include "net/namespace.h"

namespace vornel::net {

net_service& net_service::instance() {
    static net_service service;
    return service;
}

bool net_service::open() {
    if (arrivals) return false;  // one session at a time: the open one keeps its socket
    arrivals = std::make_unique<arrival_events>([this] { receive_one(); });
    if (!open_socket()) {
        close();
        return false;
    }
    return true;
}

bool net_service::open_socket() {
    open_standard_descriptors();  // main did so already; the socket must never be descriptor 0
    const int s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == -1) return false;
    udp_socket = s;
    // One posted event per queued datagram, so that a nested loop reads the next ones too.
    queue = std::make_unique<socket_queue>(s, [this](std::size_t queued) {
        unannounced += queued;
        post_arrivals();
    });
    const int on = 1;  // Linux wants the option as a full int
    if (!queue->watch() || setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) return false;
    // A bigger receive queue is only a wish: carry on with what the system grants.
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &receive_buffer_bytes, sizeof receive_buffer_bytes);
    auto table = read_local_interfaces();
    if (!table) return false;
    local_interfaces = std::move(*table);
    return true;
}

std::uint16_t net_service::local_port() const {
    if (udp_socket == 0) return 0;
    sockaddr_in own{};
    socklen_t size = sizeof own;
    if (getsockname(udp_socket, reinterpret_cast<sockaddr*>(&own), &size) != 0) return 0;
    if (own.sin_port == 0) {
        // Not bound before its first send: an ephemeral port now, the one the kernel would give.
        own = {};
        own.sin_family = AF_INET;
        if (bind(udp_socket, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0) return 0;
        size = sizeof own;
        if (getsockname(udp_socket, reinterpret_cast<sockaddr*>(&own), &size) != 0) return 0;
    }
    return ntohs(own.sin_port);
}

// The event loop handles in one pass only the events posted before it began: with at most
// `most_posted` waiting, a burst of answers is worked through a few milliseconds at a time, and
// a key press or a repaint waits no longer than that.
void net_service::post_arrivals() {
    for (; unannounced > 0 && posted < most_posted; --unannounced, ++posted) arrivals->post();
}

void net_service::close() {
    queue.reset();  // its datagrams go with it, and so do the events still posted for them
    unannounced = 0;
    posted = 0;
    if (udp_socket != 0) {
        ::close(udp_socket);
        udp_socket = 0;
    }
    datagram_listeners.clear();
    arrivals.reset();
}

bool net_service::send_datagram(const std::uint8_t* data, std::int32_t length, std::uint32_t address) {
    if (udp_socket == 0) return false;
    // The destination passes through its dotted text: 255.255.255.255 reads back as the
    // parser's failure value and is never sent to.
    ipv4_bytes raw;
    std::memcpy(raw.data(), &address, 4);
    const auto destination = text_to_ip(ip_to_text(raw.data()));
    if (!destination) return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(printer_port);
    std::memcpy(&to.sin_addr.s_addr, destination->data(), 4);
    return sendto(udp_socket, data, static_cast<std::size_t>(length), 0, reinterpret_cast<const sockaddr*>(&to),
                  sizeof to) == length;
}

bool net_service::broadcast(const std::uint8_t* data) {
    // Several addresses in one subnet share a broadcast address: one datagram for them all.
    std::set<std::pair<std::uint32_t, std::uint32_t>> sent;
    bool any = false;
    for (const local_interface& entry : local_interfaces) {
        if (!sent.insert({entry.broadcast_address, entry.index}).second) continue;
        any = send_datagram(data, static_cast<std::int32_t>(search_request_size), entry.broadcast_address) || any;
    }
    return any;
}

bool net_service::send_to(const std::uint8_t* data, std::int32_t length, const std::uint8_t* address) {
    std::uint32_t destination;
    std::memcpy(&destination, address, 4);
    return send_datagram(data, length, destination);
}

bool net_service::add_listener(datagram_listener* listener) {
    datagram_listeners.push_back(listener);
    return true;
}

void net_service::remove_listener(datagram_listener* listener) { remove_first(datagram_listeners, listener); }

void net_service::discard_waiting() {
    if (queue) queue->discard_waiting();
    unannounced = 0;  // events already posted find the queue empty
}

std::uint64_t net_service::drops() const {
    std::uint32_t info[16] = {};
    socklen_t size = sizeof info;
    const bool read = udp_socket != 0 && getsockopt(udp_socket, SOL_SOCKET, SO_MEMINFO, info, &size) == 0;
    return (read ? info[8] : 0) + (queue ? queue->drops() : 0);  // info[8]: SK_MEMINFO_DROPS
}

void net_service::receive_one() {
    if (!queue) return;
    if (posted > 0) --posted;
    post_arrivals();  // for the next pass, and for a listener's nested loop
    std::uint8_t buffer[receive_size];
    sockaddr_in from{};
    const int length = queue->read(buffer, receive_size, from);
    if (length < 0) return;
    std::uint8_t sender[4];
    std::memcpy(sender, &from.sin_addr.s_addr, 4);
    const std::uint16_t port = ntohs(from.sin_port);
    std::optional<mac_bytes> frame;
    if (witness) frame = witness->source_of(buffer, static_cast<std::size_t>(length), from);
    const std::uint8_t* sender_mac = frame ? frame->data() : nullptr;
    // By index: a listener's nested loop may deliver further datagrams meanwhile.
    for (std::size_t i = 0; i < datagram_listeners.size(); ++i)
        datagram_listeners[i]->on_receive(buffer, length, sender, port, sender_mac);
}

}  // namespace vornel::net
