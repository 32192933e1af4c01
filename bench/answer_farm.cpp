// An answering side for benchmarks that shares no code with the program or its simulator:
// on each search request it sends N discovery answers in sendmmsg bursts, each from its own
// address (10.80.0.0 upwards, which in-netns routes to this namespace), as fast as the
// kernel takes them. Started by scripts/in-netns in place of the simulator.
//   answer_farm --count N [--log FILE] [--ready-file FILE]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t first_printer = 0x0A500000;  // 10.80.0.0
constexpr unsigned burst = 256;

// 34 bytes: checksum, ID 0, command 0x03, item 8, length 25, then the parameter block:
// ID, MAC, two spare bytes, address, mask and gateway each last number first, DHCP.
std::vector<std::uint8_t> discovery_answer(std::uint32_t index) {
    const std::uint32_t ip = first_printer + index;
    std::vector<std::uint8_t> d(34, 0);
    d[6] = 0x03;
    d[7] = 8;
    d[8] = 25;
    const std::uint32_t id = index + 1;
    for (int i = 0; i < 4; ++i) d[9 + i] = static_cast<std::uint8_t>(id >> (8 * i));
    const std::uint8_t mac[6] = {0x02,
                                 0x46,
                                 static_cast<std::uint8_t>(ip >> 24),
                                 static_cast<std::uint8_t>(ip >> 16),
                                 static_cast<std::uint8_t>(ip >> 8),
                                 static_cast<std::uint8_t>(ip)};
    std::memcpy(&d[13], mac, 6);
    const std::uint32_t words[3] = {ip, 0xFFFC0000u, first_printer + 1};  // address, /14, gateway
    for (int w = 0; w < 3; ++w)
        for (int i = 0; i < 4; ++i) d[21 + 4 * w + i] = static_cast<std::uint8_t>(words[w] >> (8 * i));
    unsigned sum = 0;
    for (std::size_t i = 2; i < d.size(); ++i) sum += d[i];
    d[0] = static_cast<std::uint8_t>(sum);
    d[1] = static_cast<std::uint8_t>(sum >> 8);
    return d;
}

// Sends every answer to `to`, each from its printer's own address.
void answer(int s, const sockaddr_in& to, const std::vector<std::vector<std::uint8_t>>& answers) {
    std::vector<mmsghdr> messages(burst);
    std::vector<iovec> vectors(burst);
    std::vector<sockaddr_in> targets(burst, to);
    std::vector<std::vector<char>> controls(burst, std::vector<char>(CMSG_SPACE(sizeof(in_pktinfo))));
    for (std::size_t first = 0; first < answers.size(); first += burst) {
        const unsigned count = static_cast<unsigned>(std::min<std::size_t>(burst, answers.size() - first));
        for (unsigned i = 0; i < count; ++i) {
            const auto& a = answers[first + i];
            vectors[i] = {const_cast<std::uint8_t*>(a.data()), a.size()};
            msghdr& h = messages[i].msg_hdr;
            h = {};
            h.msg_name = &targets[i];
            h.msg_namelen = sizeof targets[i];
            h.msg_iov = &vectors[i];
            h.msg_iovlen = 1;
            h.msg_control = controls[i].data();
            h.msg_controllen = controls[i].size();
            cmsghdr* c = CMSG_FIRSTHDR(&h);
            c->cmsg_level = IPPROTO_IP;
            c->cmsg_type = IP_PKTINFO;
            c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
            in_pktinfo info{};
            info.ipi_spec_dst.s_addr = htonl(first_printer + static_cast<std::uint32_t>(first + i));
            std::memcpy(CMSG_DATA(c), &info, sizeof info);
        }
        unsigned sent = 0;
        while (sent < count) {
            const int n = sendmmsg(s, messages.data() + sent, count - sent, 0);
            if (n < 0) {
                std::perror("answer_farm: sendmmsg");
                return;
            }
            sent += static_cast<unsigned>(n);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t count = 0;
    std::string ready_file;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--count")
            count = std::strtoul(argv[i + 1], nullptr, 10);
        else if (option == "--ready-file")
            ready_file = argv[i + 1];
    }
    if (count == 0 || count > (1u << 18)) {
        std::fprintf(stderr, "usage: answer_farm --count N (1 to 262144) [--log FILE] [--ready-file FILE]\n");
        return 2;
    }
    std::vector<std::vector<std::uint8_t>> answers;
    for (std::uint32_t i = 0; i < count; ++i) answers.push_back(discovery_answer(i));

    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const int room = 64 << 20;
    setsockopt(s, SOL_SOCKET, SO_SNDBUFFORCE, &room, sizeof room);
    sockaddr_in port{};
    port.sin_family = AF_INET;
    port.sin_port = htons(6001);
    if (bind(s, reinterpret_cast<sockaddr*>(&port), sizeof port) != 0) {
        std::perror("answer_farm: bind");
        return 1;
    }
    std::signal(SIGTERM, [](int) { std::_Exit(0); });
    if (!ready_file.empty()) std::ofstream(ready_file) << getpid() << '\n';
    for (;;) {
        std::uint8_t request[512];
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t n = recvfrom(s, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (n == 9 && request[6] == 0x03) answer(s, from, answers);
    }
}
