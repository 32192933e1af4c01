// The bare receive loops that vornel's search is measured against: one socket, one search
// request broadcast on the test link, then every discovery answer read with poll+recvfrom
// or with recvmmsg, counting distinct printers, until N are listed or a second passes
// without a new one.
//   bare_search poll|mmsg N
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "probe_report.h"

namespace {

using clock_type = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_search poll|mmsg N\n");
        return 2;
    }
    const bool batched = std::string(argv[1]) == "mmsg";
    const std::size_t expected = std::strtoul(argv[2], nullptr, 10);
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    // 16 << 20 is 16777216 bytes. Linux caps a plain SO_RCVBUF request at net.core.rmem_max, so
    // the buffer granted can be smaller.
    const int on = 1, room = 16 << 20;  // what vornel asks for
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(6001);
    to.sin_addr.s_addr = inet_addr("10.255.255.255");
    // The first two bytes are a checksum, low byte first, over the rest: 3 + 8 + 25 = 36.
    const std::uint8_t search[9] = {36, 0, 0, 0, 0, 0, 0x03, 8, 25};

    std::unordered_set<std::uint32_t> printers;
    const long cpu_at_start = cpu_us();
    const auto start = clock_type::now();
    // Starting at the send time makes the one-second limit run from the request, and reports 0 ms
    // if nothing answers.
    auto last = start;
    sendto(s, search, sizeof search, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    constexpr unsigned batch = 64;
    std::vector<std::uint8_t> buffers(batch * 512);
    mmsghdr messages[batch];
    iovec vectors[batch];
    sockaddr_in senders[batch];
    while (printers.size() < expected && clock_type::now() - last < std::chrono::seconds(1)) {
        pollfd p{s, POLLIN, 0};
        // The 100 ms timeout lets the loop recheck the one-second limit while the link is silent.
        if (poll(&p, 1, 100) <= 0) continue;
        const auto note = [&](const sockaddr_in& from, std::size_t length) {
            // insert().second is true only for an address not seen before, so repeated answers
            // neither count nor prolong the wait.
            if (length == 34 && printers.insert(from.sin_addr.s_addr).second) last = clock_type::now();
        };
        if (batched) {
            // Headers are filled once per wakeup and reused by every recvmmsg of the drain below.
            for (unsigned i = 0; i < batch; ++i) {
                vectors[i] = {buffers.data() + i * 512, 512};
                messages[i] = {};
                messages[i].msg_hdr.msg_iov = &vectors[i];
                messages[i].msg_hdr.msg_iovlen = 1;
                messages[i].msg_hdr.msg_name = &senders[i];
                messages[i].msg_hdr.msg_namelen = sizeof senders[i];
            }
            int n;
            // Without blocking, this empties the queue before polling again. The expected count is
            // not checked here, so a drain may list more than N.
            while ((n = recvmmsg(s, messages, batch, MSG_DONTWAIT, nullptr)) > 0)
                for (int i = 0; i < n; ++i) note(senders[i], messages[i].msg_len);
        } else {
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const ssize_t n = recvfrom(s, buffers.data(), 512, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &size);
            if (n > 0) note(from, static_cast<std::size_t>(n));
        }
    }
    // The time stops at the last new printer, while the CPU figure includes the idle wait after
    // it. The drop counter is read before the socket closes.
    print_probe_report(printers.size(), std::chrono::duration<double, std::milli>(last - start).count(),
                       cpu_us() - cpu_at_start, kernel_drops(s));
    close(s);
    return 0;
}
