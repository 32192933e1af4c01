// The UDP service: socket set-up, interface table, sending and the one-datagram receive step.
#include "net/net_service.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/pointer_table.h"
#include "core/text_forms.h"
#include "core/wire.h"
#include "net/dispatch_center.h"

namespace {

struct free_deleter {
    void operator()(void* p) const { std::free(p); }
};
using table_buffer = std::unique_ptr<MIB_IPADDRTABLE, free_deleter>;

table_buffer zeroed_table(std::size_t size) { return table_buffer(static_cast<MIB_IPADDRTABLE*>(std::calloc(1, size))); }

}  // namespace

net_service& net_service::instance() {
    static net_service service;
    return service;
}

bool net_service::open() {
    dispatch_center& center = dispatch_center::instance();
    center.register_reactor(this);
    udp_socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (udp_socket == INVALID_SOCKET) return false;
    if (WSAAsyncSelect(udp_socket, center.m_hWnd, message_id, FD_READ | FD_CONNECT | FD_CLOSE) == SOCKET_ERROR)
        return false;
    const int on = 1;  // Linux wants the option as a full int
    if (setsockopt(udp_socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == SOCKET_ERROR) return false;
    // A bigger receive queue is only a wish: carry on with what the system grants.
    setsockopt(udp_socket, SOL_SOCKET, SO_RCVBUF, &receive_buffer_bytes, sizeof receive_buffer_bytes);
    if (!read_interfaces(interfaces)) {
        closesocket(udp_socket);
        udp_socket = 0;
        return false;
    }
    return true;
}

void net_service::close() {
    if (udp_socket != 0) {
        closesocket(udp_socket);
        udp_socket = 0;
    }
    listeners.clear();
    dispatch_center::instance().unregister_reactor(this);
}

bool net_service::read_interfaces(std::vector<local_interface>& table) {
    // Room for the count and one row, offered with a declared size of 0 to learn the size needed.
    table_buffer buffer = zeroed_table(sizeof(MIB_IPADDRTABLE));
    DWORD declared = 0;
    if (GetIpAddrTable(buffer.get(), &declared, FALSE) == ERROR_INSUFFICIENT_BUFFER) buffer = zeroed_table(declared);
    if (!buffer || GetIpAddrTable(buffer.get(), &declared, FALSE) != NO_ERROR) return false;
    const MIB_IPADDRROW* rows = buffer->table;  // the rows run on past the declared one
    for (DWORD i = 0; i < buffer->dwNumEntries; ++i) append_interface(rows[i], table);
    return true;
}

void net_service::append_interface(const MIB_IPADDRROW& row, std::vector<local_interface>& table) {
    if (row.dwAddr == 0) return;
    table.push_back({row.dwAddr, row.dwIndex, row.dwMask, (row.dwAddr & row.dwMask) | ~row.dwMask, row.dwReasmSize});
}

void net_service::send_datagram(const std::uint8_t* data, std::int32_t length, std::uint32_t address) {
    if (udp_socket == 0) return;  // no socket: on POSIX descriptor 0 is standard input
    // The destination passes through its dotted text: 255.255.255.255 reads back as the
    // parser's failure value and is never sent to.
    ipv4_bytes raw;
    std::memcpy(raw.data(), &address, 4);
    const auto destination = text_to_ip(ip_to_text(raw.data()));
    if (!destination) return;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(printer_port);
    std::memcpy(&to.sin_addr.s_addr, destination->data(), 4);
    sendto(udp_socket, data, static_cast<std::size_t>(length), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void net_service::broadcast(const std::uint8_t* data) {
    for (const local_interface& entry : interfaces)
        send_datagram(data, static_cast<std::int32_t>(search_request_size), entry.broadcast_address);
}

void net_service::send_to(const std::uint8_t* data, std::int32_t length, const std::uint8_t* address) {
    std::uint32_t destination;
    std::memcpy(&destination, address, 4);
    send_datagram(data, length, destination);
}

bool net_service::add_listener(net_event* listener) {
    listeners.push_back(listener);
    return true;
}

void net_service::remove_listener(net_event* listener) { remove_first(listeners, listener); }

void net_service::handle_message(WPARAM, LPARAM) {
    char buffer[receive_size];
    sockaddr_in from{};
    int from_length = sizeof from;
    const int length =
        recvfrom(udp_socket, buffer, receive_size, 0, reinterpret_cast<sockaddr*>(&from), &from_length);
    if (length == SOCKET_ERROR) {
        WSAGetLastError();
        return;
    }
    std::uint8_t sender[4];
    std::memcpy(sender, &from.sin_addr.s_addr, 4);
    const std::uint16_t port = ntohs(from.sin_port);
    // By index: a listener's nested loop may deliver further datagrams meanwhile.
    for (std::size_t i = 0; i < listeners.size(); ++i)
        listeners[i]->on_receive(reinterpret_cast<const std::uint8_t*>(buffer), length, sender, port);
}
