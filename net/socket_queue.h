// A UDP socket's own queue of received datagrams. When the socket becomes readable, every
// waiting datagram is drained from the kernel in batches (recvmmsg) into the queue, so a burst
// of answers costs one event-loop round per batch instead of one per datagram and the kernel's
// queue does not overflow while the program works through it.
#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "net/namespace.h"

class QSocketNotifier;

namespace vornel::net {

// Owned by net_service on the main thread. `on_queued(n)` is called from the event loop after
// each drain that queued n datagrams; the owner posts one event per datagram.
class socket_queue {
public:
    socket_queue(int socket, std::function<void(std::size_t)> on_queued);
    ~socket_queue();
    socket_queue(const socket_queue&) = delete;
    socket_queue& operator=(const socket_queue&) = delete;

    // Makes the socket non-blocking and watches it; false when it cannot.
    bool watch();

    // The oldest datagram, copied into `buffer`: its length, or -1 when there is none or it was
    // longer than `size` (then it is lost, as a short read would be on the printers' protocol).
    int read(std::uint8_t* buffer, std::size_t size, sockaddr_in& from);
    // Drops every datagram waiting here and in the kernel's queue.
    void discard_waiting();
    // Datagrams this queue dropped because it was full, besides those the kernel dropped.
    std::uint64_t drops() const { return dropped; }

    // Room for what the kernel's queue would hold at most.
    static constexpr std::size_t limit_datagrams = 1'000'000;
    static constexpr std::size_t limit_bytes = 64u << 20;

private:
    struct queued_datagram {
        std::vector<std::uint8_t> data;  // empty when the datagram was longer than largest_kept
        std::size_t length;              // the datagram's real length
        sockaddr_in from;
    };
    std::size_t drain();
    void drain_and_announce();

    int socket;
    std::function<void(std::size_t)> on_queued;
    std::unique_ptr<QSocketNotifier> notifier;
    std::deque<queued_datagram> queue;
    std::size_t queued_bytes = 0;
    std::uint64_t dropped = 0;
    unsigned reads_since_drain = 0;
};

}  // namespace vornel::net
