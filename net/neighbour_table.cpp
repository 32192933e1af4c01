// The neighbour table through an rtnetlink dump, and the datagram that fills it.
#include "net/neighbour_table.h"

#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "net/namespace.h"

namespace vornel::net {

namespace {

// States in which the kernel holds a MAC it heard from the address itself (or one set by hand).
// INCOMPLETE, FAILED and NONE have no answer; NOARP entries (broadcast, multicast, loopback)
// carry a made-up address nobody sent.
constexpr std::uint16_t answered_states = NUD_REACHABLE | NUD_STALE | NUD_DELAY | NUD_PROBE | NUD_PERMANENT;

// A dump interrupted by a change of the table is asked again, this many times in all.
constexpr int dump_attempts = 3;

// Larger than any one datagram of a dump (the kernel fills at most some 32 KiB at a time).
constexpr std::size_t receive_bytes = std::size_t{64} * 1024;

class descriptor {
public:
    explicit descriptor(int opened) : fd(opened) {}
    ~descriptor() {
        if (fd >= 0) ::close(fd);
    }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;
    int get() const { return fd; }

private:
    int fd;
};

// One entry of the dump, when it is an IPv4 neighbour with a MAC that answered.
std::optional<neighbour_entry> entry_of(const nlmsghdr* message) {
    if (message->nlmsg_type != RTM_NEWNEIGH || message->nlmsg_len < NLMSG_LENGTH(sizeof(ndmsg))) return std::nullopt;
    const auto* neighbour = static_cast<const ndmsg*>(NLMSG_DATA(message));
    if (neighbour->ndm_family != AF_INET || !(neighbour->ndm_state & answered_states)) return std::nullopt;
    neighbour_entry entry{};
    bool has_address = false;
    bool has_mac = false;
    int left = static_cast<int>(RTM_PAYLOAD(message));
    for (const rtattr* a = RTM_RTA(neighbour); RTA_OK(a, left); a = RTA_NEXT(a, left)) {
        if (a->rta_type == NDA_DST && RTA_PAYLOAD(a) == entry.address.size()) {
            std::memcpy(entry.address.data(), RTA_DATA(a), entry.address.size());
            has_address = true;
        } else if (a->rta_type == NDA_LLADDR && RTA_PAYLOAD(a) == entry.mac.size()) {
            std::memcpy(entry.mac.data(), RTA_DATA(a), entry.mac.size());
            has_mac = true;
        }
    }
    if (!has_address || !has_mac) return std::nullopt;
    entry.interface_index = static_cast<std::uint32_t>(neighbour->ndm_ifindex);
    return entry;
}

enum class dump_result { complete, interrupted, failed };

// Asks for the IPv4 neighbours once and appends each answered one to `table`.
dump_result dump_once(int socket, std::uint32_t sequence, std::vector<neighbour_entry>& table) {
    struct {
        nlmsghdr header;
        ndmsg body;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(ndmsg));
    request.header.nlmsg_type = RTM_GETNEIGH;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = sequence;
    request.body.ndm_family = AF_INET;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    ssize_t sent;
    do {
        sent = sendto(socket, &request, request.header.nlmsg_len, 0, reinterpret_cast<const sockaddr*>(&kernel),
                      sizeof kernel);
    } while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(request.header.nlmsg_len)) return dump_result::failed;

    // nlmsghdr-aligned, so the messages can be read in place.
    std::vector<nlmsghdr> buffer(receive_bytes / sizeof(nlmsghdr));
    bool interrupted = false;
    for (;;) {
        sockaddr_nl from{};
        iovec place{buffer.data(), buffer.size() * sizeof(nlmsghdr)};
        msghdr received{};
        received.msg_name = &from;
        received.msg_namelen = sizeof from;
        received.msg_iov = &place;
        received.msg_iovlen = 1;
        ssize_t length;
        do {
            length = recvmsg(socket, &received, 0);
        } while (length < 0 && errno == EINTR);
        // The kernel pads every message to NLMSG_ALIGNTO; only then can stepping past the last
        // one not run beyond what was received.
        if (length <= 0 || (received.msg_flags & MSG_TRUNC) || length % NLMSG_ALIGNTO != 0) return dump_result::failed;
        if (from.nl_pid != 0) continue;  // only the kernel answers a dump

        auto left = static_cast<unsigned int>(length);
        for (const nlmsghdr* m = buffer.data(); NLMSG_OK(m, left); m = NLMSG_NEXT(m, left)) {
            if (m->nlmsg_seq != sequence) continue;
            if (m->nlmsg_flags & NLM_F_DUMP_INTR) interrupted = true;
            if (m->nlmsg_type == NLMSG_DONE) {
                // The dump's own error, if any, follows the header.
                if (m->nlmsg_len >= NLMSG_LENGTH(sizeof(int))) {
                    int error;
                    std::memcpy(&error, NLMSG_DATA(m), sizeof error);
                    if (error < 0) return dump_result::failed;
                }
                return interrupted ? dump_result::interrupted : dump_result::complete;
            }
            if (m->nlmsg_type == NLMSG_ERROR) return dump_result::failed;
            if (const auto entry = entry_of(m)) table.push_back(*entry);
        }
        if (left != 0) return dump_result::failed;  // a message cut short: the stream cannot be trusted
    }
}

}  // namespace

std::optional<std::vector<neighbour_entry>> read_neighbours() {
    const descriptor socket(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
    if (socket.get() < 0) return std::nullopt;
    for (std::uint32_t attempt = 1; attempt <= dump_attempts; ++attempt) {
        std::vector<neighbour_entry> table;
        switch (dump_once(socket.get(), attempt, table)) {
        case dump_result::complete: return table;
        case dump_result::failed: return std::nullopt;
        case dump_result::interrupted: break;
        }
    }
    return std::nullopt;
}

bool nudge_neighbour(const ipv4_bytes& address) {
    const descriptor socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0) return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);  // discard: nothing that listens there acts on it
    std::memcpy(&to.sin_addr.s_addr, address.data(), address.size());
    ssize_t sent;
    do {
        sent = sendto(socket.get(), nullptr, 0, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    } while (sent < 0 && errno == EINTR);
    return sent == 0;
}

}  // namespace vornel::net
