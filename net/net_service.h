// The program's one UDP endpoint: a broadcast-enabled socket that sends the search to
// every local network and requests to one printer, and hands each datagram that arrives
// to its listeners.
#pragma once

#include <cstdint>
#include <vector>

#include "net/message_reactor.h"
#include "net/net_event.h"
#include "platform/iphlpapi.h"
#include "platform/winsock.h"

// One local IPv4 address; addresses in network byte order.
struct local_interface {
    std::uint32_t address;
    std::uint32_t index;
    std::uint32_t mask;
    std::uint32_t broadcast_address;  // (address AND mask) OR (NOT mask)
    std::uint32_t reassembly_size;
};

// One per process. Start-up opens it and adds the registry as listener; shutdown removes
// the listener and closes it. Notifications arrive through the dispatch window.
class net_service : public message_reactor {
public:
    static net_service& instance();

    static constexpr int receive_size = 512;
    // Room in the kernel for a burst of some 20,000 answers, each costing ~832 bytes there.
    static constexpr int receive_buffer_bytes = 16 * 1024 * 1024;

    // Registers with the dispatch window, creates the socket, asks for notifications,
    // allows broadcasts and reads the interface table. False at the first failure.
    bool open();
    // Closes the socket if there is one, empties the listeners, unregisters.
    void close();

    // Sends the 9 bytes to port 6001 at the broadcast address of every interface.
    void broadcast(const std::uint8_t* data);
    // Sends to port 6001 at the 4-byte address in network byte order.
    void send_to(const std::uint8_t* data, std::int32_t length, const std::uint8_t* address);

    bool add_listener(net_event* listener);
    void remove_listener(net_event* listener);

    // Reads one datagram and passes it to every listener.
    void handle_message(WPARAM wParam, LPARAM lParam) override;

    // Appends one record per row of the platform's address table, skipping 0.0.0.0.
    static bool read_interfaces(std::vector<local_interface>& table);
    static void append_interface(const MIB_IPADDRROW& row, std::vector<local_interface>& table);

    SOCKET udp_socket = 0;
    std::vector<local_interface> interfaces;
    std::vector<net_event*> listeners;

private:
    net_service() = default;
    void send_datagram(const std::uint8_t* data, std::int32_t length, std::uint32_t address);
};
