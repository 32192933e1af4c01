// The kernel's neighbour table as read_neighbours sees it, against what `ip neigh` says, inside the
// private namespaces that in-netns makes: 10.77.0.2 answers ARP on vt0's link, 10.77.0.200 nobody.
#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "net/neighbour_table.h"

using namespace vornel::net;

namespace {

using namespace std::chrono_literals;

const ipv4_bytes peer{10, 77, 0, 2};
const ipv4_bytes nobody{10, 77, 0, 200};  // on the link, outside the printers' 10.77.0.96/27
const ipv4_bytes link_broadcast{10, 77, 0, 255};

std::string text_of(const ipv4_bytes& a) {
    char text[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, a.data(), text, sizeof text);
}

std::string text_of(const mac_bytes& m) {
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
    return text;
}

// What iproute2 reports for `address` on vt0, in any state: a second reader of the same table.
struct kernel_entry {
    std::string state;   // the last word: REACHABLE, INCOMPLETE, FAILED, NOARP, ...
    std::string lladdr;  // empty when it has none
};

std::optional<kernel_entry> kernel_view(const ipv4_bytes& address) {
    const std::string command = "ip -4 neigh show nud all to " + text_of(address) + " dev vt0";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return std::nullopt;
    std::string line;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, out)) line += chunk;
    pclose(out);
    std::istringstream words(line);
    std::optional<kernel_entry> entry;
    for (std::string word; words >> word;) {
        if (!entry) entry.emplace();
        if (word == "lladdr") words >> entry->lladdr;
        entry->state = word;
    }
    return entry;
}

std::optional<neighbour_entry> listed(const ipv4_bytes& address) {
    const auto table = read_neighbours();
    if (!table) {
        ADD_FAILURE() << "the neighbour table could not be read";
        return std::nullopt;
    }
    const auto found = std::find_if(table->begin(), table->end(), [&](const auto& e) { return e.address == address; });
    return found == table->end() ? std::nullopt : std::optional(*found);
}

// Checks `done` every 50 ms, at most `tries` times; whether it came to hold.
template <typename F>
bool wait_until(F done, int tries) {
    for (int i = 0; i < tries; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

TEST(NeighbourTable, AnAddressThatAnswersArpIsListedWithItsMac) {
    ASSERT_TRUE(read_neighbours().has_value());
    ASSERT_TRUE(nudge_neighbour(peer));
    ASSERT_TRUE(wait_until([] { return listed(peer).has_value(); }, 60));
    const neighbour_entry entry = *listed(peer);
    EXPECT_NE(entry.mac, mac_bytes{});
    EXPECT_EQ(entry.interface_index, if_nametoindex("vt0"));
    const auto kernel = kernel_view(peer);
    ASSERT_TRUE(kernel);
    EXPECT_EQ(text_of(entry.mac), kernel->lladdr);
}

TEST(NeighbourTable, AnAddressNobodyHoldsIsNeverListed) {
    ASSERT_TRUE(nudge_neighbour(nobody));
    // Asking takes the kernel some three seconds (three probes a second apart) before it gives up.
    std::set<std::string> states;
    const bool given_up = wait_until(
        [&] {
            EXPECT_FALSE(listed(nobody).has_value());
            const auto kernel = kernel_view(nobody);
            if (kernel) states.insert(kernel->state);
            return !kernel || kernel->state == "FAILED";
        },
        200);
    ASSERT_TRUE(given_up) << "states seen: " << testing::PrintToString(states);
    EXPECT_TRUE(states.count("INCOMPLETE")) << "the datagram should have made the kernel ask";
    EXPECT_FALSE(listed(nobody).has_value());
}

TEST(NeighbourTable, TheLinksBroadcastEntryIsNoAnswer) {
    // The kernel refuses a broadcast from a socket that did not allow them.
    EXPECT_FALSE(nudge_neighbour(link_broadcast));
    const int sender = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(sender, 0);
    const int on = 1;
    ASSERT_EQ(setsockopt(sender, SOL_SOCKET, SO_BROADCAST, &on, sizeof on), 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    std::copy(link_broadcast.begin(), link_broadcast.end(), reinterpret_cast<std::uint8_t*>(&to.sin_addr.s_addr));
    EXPECT_EQ(sendto(sender, nullptr, 0, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    close(sender);
    // The entry is there, with all ones for a MAC, but no one answered for it.
    const auto kernel = kernel_view(link_broadcast);
    ASSERT_TRUE(kernel);
    EXPECT_EQ(kernel->state, "NOARP");
    EXPECT_EQ(kernel->lladdr, "ff:ff:ff:ff:ff:ff");
    EXPECT_FALSE(listed(link_broadcast).has_value());
}

TEST(NeighbourTable, AnAddressWithoutARouteIsNotSentTo) {
    EXPECT_FALSE(nudge_neighbour(ipv4_bytes{192, 0, 2, 1}));  // no route leaves the namespace
}

}  // namespace
