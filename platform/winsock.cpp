// Socket notifications over QSocketNotifier. When the socket becomes readable, every waiting
// datagram is drained from the kernel in batches (recvmmsg) into a queue of the socket's own,
// and one message is posted per datagram; recvfrom serves that queue. A burst of answers then
// costs one event-loop round per batch instead of one per datagram, so the kernel's queue
// does not overflow while the program works through it.
#include "platform/winsock.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/process.h"
#include "platform/window.h"

namespace {

constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr unsigned batch_size = 64;
constexpr std::size_t largest_kept = 2048;  // longer datagrams are kept as their length only
// What the kernel's queue would hold at most: beyond it, datagrams are dropped and counted.
constexpr std::size_t queue_limit_datagrams = 1'000'000;
constexpr std::size_t queue_limit_bytes = 64u << 20;

thread_local int last_error = 0;

struct queued_datagram {
    std::vector<char> data;  // empty when the datagram was longer than largest_kept
    std::size_t length;      // the datagram's real length
    sockaddr_in from;
};

struct socket_state {
    std::unique_ptr<QSocketNotifier> notifier;
    HWND window = nullptr;
    UINT message = 0;
    std::deque<queued_datagram> queue;
    std::size_t queued_bytes = 0;
    std::uint64_t dropped = 0;
    unsigned reads_since_drain = 0;
};

std::map<SOCKET, socket_state>& sockets() {
    static auto& table = *new std::map<SOCKET, socket_state>;
    return table;
}

socket_state* state_of(SOCKET s) {
    const auto it = sockets().find(s);
    return it == sockets().end() ? nullptr : &it->second;
}

// Reads every datagram waiting in the kernel; returns how many were queued.
std::size_t drain(SOCKET s, socket_state& state) {
    static std::vector<char> buffers(batch_size * largest_kept);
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
        const int n = recvmmsg(s, messages, batch_size, MSG_DONTWAIT | MSG_TRUNC, nullptr);
        if (n <= 0) return queued;
        for (int i = 0; i < n; ++i) {
            const std::size_t length = messages[i].msg_len;
            if (state.queue.size() >= queue_limit_datagrams || state.queued_bytes + length > queue_limit_bytes) {
                ++state.dropped;
                continue;
            }
            queued_datagram d{{}, length, senders[i]};
            const char* bytes = static_cast<const char*>(vectors[i].iov_base);
            if (length <= largest_kept) d.data.assign(bytes, bytes + length);
            state.queued_bytes += d.data.size();
            state.queue.push_back(std::move(d));
            ++queued;
        }
        if (static_cast<unsigned>(n) < batch_size) return queued;
    }
}

// Drains the kernel's queue and posts one message for each datagram queued.
void drain_and_post(SOCKET s, socket_state& state) {
    state.reads_since_drain = 0;
    const std::size_t queued = drain(s, state);
    for (std::size_t i = 0; i < queued; ++i) PostMessage(state.window, state.message, static_cast<WPARAM>(s), FD_READ);
}

}  // namespace

int WSAStartup(WORD wVersionRequested, WSADATA* lpWSAData) {
    const unsigned major = wVersionRequested & 0xFF;
    const unsigned minor = wVersionRequested >> 8;
    if (major < 2 || (major == 2 && minor < 2)) return WSAVERNOTSUPPORTED;
    open_standard_descriptors();  // main did so already; a socket must never be descriptor 0
    if (lpWSAData) *lpWSAData = {MAKEWORD(2, 2), MAKEWORD(2, 2)};
    return 0;
}

int WSACleanup() { return 0; }

int WSAAsyncSelect(SOCKET s, HWND hWnd, UINT wMsg, long) {
    const int flags = fcntl(s, F_GETFL);
    if (!QCoreApplication::instance() || !IsWindow(hWnd) || flags == -1 || fcntl(s, F_SETFL, flags | O_NONBLOCK) == -1) {
        last_error = errno;
        return SOCKET_ERROR;
    }
    socket_state& state = sockets()[s];
    state.window = hWnd;
    state.message = wMsg;
    state.notifier = std::make_unique<QSocketNotifier>(s, QSocketNotifier::Read);
    QObject::connect(state.notifier.get(), &QSocketNotifier::activated, state.notifier.get(), [s] {
        if (socket_state* current = state_of(s)) drain_and_post(s, *current);
    });
    return 0;
}

int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen) {
    socket_state* state = state_of(s);
    if (!state || state->queue.empty()) {
        // Nothing drained (a socket without notification): straight from the kernel.
        socklen_t size = fromlen ? static_cast<socklen_t>(*fromlen) : 0;
        const ssize_t n = ::recvfrom(s, buf, static_cast<size_t>(len), flags | MSG_TRUNC, from, fromlen ? &size : nullptr);
        if (n < 0) {
            last_error = errno;
            return SOCKET_ERROR;
        }
        if (n > len) {
            last_error = WSAEMSGSIZE;
            return SOCKET_ERROR;
        }
        if (fromlen) *fromlen = static_cast<int>(size);
        return static_cast<int>(n);
    }
    queued_datagram d = std::move(state->queue.front());
    state->queue.pop_front();
    state->queued_bytes -= d.data.size();
    // While the messages already posted are worked through, the event loop does not poll: keep
    // the kernel's queue short from here, before it overflows.
    if (++state->reads_since_drain == batch_size) drain_and_post(s, *state);
    if (d.length > static_cast<std::size_t>(len) || d.data.size() != d.length) {
        last_error = WSAEMSGSIZE;
        return SOCKET_ERROR;
    }
    if (d.length) std::memcpy(buf, d.data.data(), d.length);  // an empty datagram has no bytes to copy
    if (from && fromlen) {
        const auto size = std::min(static_cast<std::size_t>(*fromlen), sizeof d.from);
        std::memcpy(from, &d.from, size);
        *fromlen = static_cast<int>(size);
    }
    return static_cast<int>(d.length);
}

std::uint64_t queue_drops(SOCKET s) {
    const socket_state* state = state_of(s);
    return state ? state->dropped : 0;
}

int WSAGetLastError() { return last_error; }

int closesocket(SOCKET s) {
    sockets().erase(s);  // its queue goes with it; messages still posted for it find nothing
    return close(s);
}
