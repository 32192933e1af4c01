// The program's one UDP endpoint: a broadcast-enabled socket that sends the search to
// every local network and requests to one printer, and hands each datagram that arrives
// to its listeners.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "net/arrival_events.h"
#include "net/interface_table.h"
#include "net/socket_queue.h"
#include "protocol/datagram_port.h"
#include "protocol/datagram_listener.h"
#include "protocol/wire.h"
#include "net/namespace.h"

namespace vornel::net {

// Tells, for a datagram the UDP socket received, the Ethernet source of the frame it came in
// (layer 2, where the program may see frames), or nothing when it does not know.
class frame_witness {
public:
    virtual std::optional<mac_bytes> source_of(const std::uint8_t* data, std::size_t length,
                                               const sockaddr_in& from) = 0;

protected:
    ~frame_witness() = default;
};

// One per process. The network session opens it, makes it the registry's port and adds the
// registry as listener; it removes the listener and closes it again. Each datagram reaches the
// listeners in a step of the main thread's event loop of its own, one posted event each.
class net_service : public datagram_port {
public:
    static net_service& instance();

    static constexpr int receive_size = 512;
    // Room in the kernel for a burst of some 20,000 answers, each costing ~832 bytes there.
    static constexpr int receive_buffer_bytes = 16 * 1024 * 1024;

    // Creates the socket, watches it, allows broadcasts and reads
    // the interface table. False at the first failure, with all of it undone; false at once,
    // changing nothing, while the service is open already.
    bool open();
    // Closes the socket if there is one, empties the listeners, unregisters.
    void close();

    bool broadcast(const std::uint8_t* data) override;
    bool send_to(const std::uint8_t* data, std::int32_t length, const std::uint8_t* address) override;

    // Who tells each datagram's frame source from now on; nullptr: nobody.
    void set_frame_witness(frame_witness* told_by) { witness = told_by; }
    // The local port the UDP socket is bound to (host byte order), 0 while closed: where a
    // request sent in a frame of our own must say it comes from, so its answer arrives here.
    std::uint16_t local_port() const;

    bool add_listener(datagram_listener* listener);
    void remove_listener(datagram_listener* listener);

    // Drops every datagram received and not yet handed to the listeners, so that a new search
    // counts only the answers to its own requests, not a burst still queued from the last one.
    void discard_waiting();

    // Answers lost before they reached the listeners: in the kernel's queue and in our own.
    std::uint64_t drops() const;

    // The UDP socket's descriptor; 0 while closed (descriptor 0 is standard input, never the socket).
    int descriptor() const { return udp_socket; }
    // The local interfaces searched, as read when the service opened.
    const std::vector<local_interface>& interfaces() const { return local_interfaces; }
    // Searches on these interfaces from now on: one of them, or a table of a test's own.
    void search_on(std::vector<local_interface> table) { local_interfaces = std::move(table); }
    const std::vector<datagram_listener*>& listeners() const { return datagram_listeners; }

private:
    net_service() = default;
    bool open_socket();
    // Posts an event for each queued datagram that has none, while fewer than most_posted wait.
    void post_arrivals();
    // Reads one datagram and passes it to every listener: one posted event's work.
    void receive_one();
    bool send_datagram(const std::uint8_t* data, std::int32_t length, std::uint32_t address);

    int udp_socket = 0;
    std::vector<local_interface> local_interfaces;
    std::vector<datagram_listener*> datagram_listeners;
    frame_witness* witness = nullptr;
    std::unique_ptr<arrival_events> arrivals;  // while open: one event for each datagram queued
    // Queued datagrams without an event yet, and events posted and not yet handled.
    std::size_t unannounced = 0;
    std::size_t posted = 0;
    static constexpr std::size_t most_posted = 1024;
    std::unique_ptr<socket_queue> queue;
};

}  // namespace vornel::net
