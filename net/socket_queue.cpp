// Draining the kernel's queue in batches and handing datagrams out in order.
#include "net/socket_queue.h"

#include <fcntl.h>
#include <sys/socket.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstring>

#include "net/namespace.h"

namespace vornel::net {

namespace {
constexpr unsigned batch_size = 64;
constexpr std::size_t largest_kept = 2048;  // longer datagrams are kept as their length only
}  // namespace

socket_queue::socket_queue(int watched, std::function<void(std::size_t)> queued)
    : socket(watched), on_queued(std::move(queued)) {}

socket_queue::~socket_queue() = default;

bool socket_queue::watch() {
    const int flags = fcntl(socket, F_GETFL);
    if (!QCoreApplication::instance() || flags == -1 || fcntl(socket, F_SETFL, flags | O_NONBLOCK) == -1) return false;
    notifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] { drain_and_announce(); });
    return true;
}

std::size_t socket_queue::drain() {
    static std::vector<std::uint8_t> buffers(batch_size * largest_kept);
    mmsghdr messages[batch_size];
    iovec vectors[batch_size];
    sockaddr_in senders[batch_size];
    std::size_t queued = 0;
    for (;;) {
        for (unsigned i = 0; i < batch_size; ++i) {
            vectors[i] = {buffers.data() + i * largest_kept, largest_kept};
            messages[i] = {};
            messages[i].msg_hdr.msg_iov = &vectors[i];
            messages[i].msg_hdr.msg_iovlen = 1;
            messages[i].msg_hdr.msg_name = &senders[i];
            messages[i].msg_hdr.msg_namelen = sizeof senders[i];
        }
        // MSG_TRUNC: msg_len is the datagram's real length even when it did not fit.
        const int n = recvmmsg(socket, messages, batch_size, MSG_DONTWAIT | MSG_TRUNC, nullptr);
        if (n <= 0) return queued;
        for (int i = 0; i < n; ++i) {
            const std::size_t length = messages[i].msg_len;
            if (queue.size() >= limit_datagrams || queued_bytes + length > limit_bytes) {
                ++dropped;
                continue;
            }
            queued_datagram d{{}, length, senders[i]};
            const auto* bytes = static_cast<const std::uint8_t*>(vectors[i].iov_base);
            if (length <= largest_kept) d.data.assign(bytes, bytes + length);
            queued_bytes += d.data.size();
            queue.push_back(std::move(d));
            ++queued;
        }
        if (static_cast<unsigned>(n) < batch_size) return queued;
    }
}

void socket_queue::drain_and_announce() {
    reads_since_drain = 0;
    if (const std::size_t queued = drain()) on_queued(queued);
}

void socket_queue::discard_waiting() {
    drain();
    queue.clear();
    queued_bytes = 0;
}

int socket_queue::read(std::uint8_t* buffer, std::size_t size, sockaddr_in& from) {
    if (queue.empty()) return -1;
    queued_datagram d = std::move(queue.front());
    queue.pop_front();
    queued_bytes -= d.data.size();
    // While the messages already handed out are worked through, the event loop does not poll:
    // keep the kernel's queue short from here, before it overflows.
    if (++reads_since_drain == batch_size) drain_and_announce();
    if (d.length > size || d.data.size() != d.length) return -1;
    if (d.length) std::memcpy(buffer, d.data.data(), d.length);  // an empty datagram has no bytes to copy
    from = d.from;
    return static_cast<int>(d.length);
}

}  // namespace vornel::net
