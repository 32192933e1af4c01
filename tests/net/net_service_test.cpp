// The UDP service and the registry against the simulated printers of printers.txt, inside
// the private namespaces that in-netns makes.
#include <arpa/inet.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <variant>

#include "registry/answer_listener.h"
#include "registry/printer_registry.h"
#include "protocol/text_forms.h"
#include "net/event_loop.h"
#include "net/net_service.h"
#include "net/network_session.h"
#include "support/test_namespace.h"

using namespace vornel::registry;
using namespace vornel::protocol;
using namespace vornel::net;

namespace {

using namespace std::chrono_literals;

// The result is in network byte order, the form in which the interface table's addresses are
// compared below.
std::uint32_t address(const char* text) { return inet_addr(text); }

// Runs the event loop until `done` holds or two seconds pass.
template <typename F>
bool wait_until(F done) {
    for (int i = 0; i < 200 && !done(); ++i) run_event_loop(10ms);
    // Asks once more, so that a condition met during the last turn of the loop still counts.
    return done();
}

std::vector<std::string> sim_requests() {
    // The log is read from its start on each call, so the result holds all the requests logged so
    // far, not those since the last call.
    std::ifstream in(std::getenv("VORNEL_SIM_LOG"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct update {
    device_info* device;
    update_kind kind;
};

class recorder : public registry_listener {
public:
    // These point to the registry's own records and own nothing. They are of use only until the
    // registry drops those records.
    std::vector<device_info*> found;
    std::vector<update> updates;
    void on_device_found(device_info* d) override { found.push_back(d); }
    void on_device_update(device_info* d, update_kind kind) override { updates.push_back({d, kind}); }
};

// Every answer but the discovery ones, with its sender, as the engine's request tracker hears them.
struct write_answers : answer_listener {
    std::vector<std::pair<answer, ipv4_bytes>> heard;
    void on_answer(const answer& decoded, const ipv4_bytes& sender, const std::optional<mac_bytes>&) override {
        // Tests wait for the first entry and then read heard[0]. A late discovery answer from the
        // search before would otherwise take that place.
        if (!std::holds_alternative<discovery_answer>(decoded)) heard.emplace_back(decoded, sender);
    }
};

struct datagram_recorder : datagram_listener {
    std::vector<std::int32_t> lengths;
    void on_receive(const std::uint8_t*, std::int32_t length, const std::uint8_t*, std::uint16_t,
                    const std::uint8_t*) override {
        lengths.push_back(length);
    }
};

class Network : public ::testing::Test {
protected:
    void SetUp() override {
        // The session opens the socket that the shared net_service sends through, so it has to
        // exist before a test searches or sends.
        network = std::make_unique<network_session>();
        // A failed ASSERT here makes googletest skip the test body, while TearDown still runs.
        ASSERT_TRUE(network->opened());
        registry.add_listener(&listener);
        registry.add_answer_listener(&answers);
    }
    void TearDown() override {
        // The registry outlives the fixture, so it must not keep pointers to the fixture's
        // listeners. The session ends before the records are cleared, so no late answer can add
        // one for the next test. Resetting is harmless when a test has already done it.
        registry.remove_answer_listener(&answers);
        registry.remove_listener(&listener);
        network.reset();
        registry.clear();
    }
    device_info* search_for(std::int32_t id) {
        registry.search();
        // The result of the wait can be ignored because the registry is asked again below: a
        // printer that did not answer in time gives null, which callers must check.
        wait_until([&] { return registry.find_device(id) != nullptr; });
        return registry.find_device(id);
    }
    std::unique_ptr<network_session> network;
    net_service& service = net_service::instance();
    printer_registry& registry = printer_registry::instance();
    // Sends a set-parameters request for `p` straight through the service, as the engine does.
    bool send_set_params(const device_info& p, const char* password, const parameter_block& block) {
        // The ID and address used are those the printer has now. The values it is to take on
        // travel only in the block, which may name another ID and IP.
        const set_params_request request = build_set_params_request(p.id, password, block);
        return service.send_to(request.data(), static_cast<std::int32_t>(request.size()), p.ip.data());
    }
    recorder listener;
    write_answers answers;
};

TEST_F(Network, InterfaceTableKeepsLoopbackAndComputesBroadcasts) {
    std::set<std::tuple<std::uint32_t, std::uint32_t, bool>> seen;
    for (const auto& i : service.interfaces()) seen.insert({i.address, i.broadcast_address, i.loopback});
    EXPECT_TRUE(seen.count({address("127.0.0.1"), address("127.255.255.255"), true}));
    EXPECT_TRUE(seen.count({address("10.77.0.1"), address("10.77.0.255"), false}));
    EXPECT_TRUE(network->has_searchable_interface());
    network.reset();  // one session at a time
    const network_session loopback_only("lo");
    ASSERT_TRUE(loopback_only.opened());
    EXPECT_FALSE(loopback_only.has_searchable_interface());
}

TEST(NetworkSession, TheSocketIsNeverDescriptorZeroEvenWithStandardInputClosed) {
    const int saved = dup(STDIN_FILENO);
    // The system hands out the lowest free descriptor, so with 0 closed a plain socket call would
    // be given 0.
    close(STDIN_FILENO);
    {
        const network_session network;
        EXPECT_TRUE(network.opened());
        EXPECT_GT(net_service::instance().descriptor(), 2);
    }
    // The session has ended with the block above, so putting standard input back cannot overwrite
    // a descriptor it still uses.
    dup2(saved, STDIN_FILENO);
    close(saved);
}

TEST(NetworkSession, ASecondSessionDoesNotOpenAndLeavesTheFirstWorking) {
    const network_session first;
    ASSERT_TRUE(first.opened());
    const int socket = net_service::instance().descriptor();
    {
        const network_session second("lo");
        EXPECT_FALSE(second.opened());
        EXPECT_EQ(net_service::instance().descriptor(), socket);
        // Had the second session put its loopback-only table in place, this would be false.
        EXPECT_TRUE(first.has_searchable_interface());  // its interfaces left as they were
    }
    // The first still sends and hears: its socket, its messages and the registry's port.
    printer_registry& registry = printer_registry::instance();
    EXPECT_TRUE(registry.search());
    EXPECT_TRUE(wait_until([&] { return registry.records().size() == 5; }));
    // There is no fixture here to empty the shared registry for the tests that follow.
    registry.clear();
}

TEST_F(Network, SendsThatCannotGoOutAreReportedAsFailed) {
    const std::uint8_t printer[4] = {10, 77, 0, 100};
    const std::uint8_t all_ones[4] = {255, 255, 255, 255};
    const auto request = build_search_request();
    EXPECT_TRUE(service.send_to(request.data(), 9, printer));
    EXPECT_FALSE(service.send_to(request.data(), 9, all_ones));
    // An empty interface table leaves the socket open, so the failure below comes from having no
    // address to search, unlike the later one after the session has ended.
    service.search_on({});
    EXPECT_FALSE(registry.search());  // nowhere to search
    network.reset();
    EXPECT_FALSE(service.send_to(request.data(), 9, printer));  // no socket
}

TEST_F(Network, SearchListsEveryPrinterExactlyOnce) {
    registry.search();
    wait_until([&] { return listener.found.size() >= 5; });
    run_event_loop(200ms);  // time for any stray duplicate
    // A multiset keeps repeated IDs, so a printer reported twice makes the comparison fail; a set
    // would hide it.
    std::multiset<std::int32_t> ids;
    for (const device_info* d : listener.found) ids.insert(d->id);
    EXPECT_EQ(ids, (std::multiset<std::int32_t>{1, 2, 3, 7, 8}));
    EXPECT_EQ(registry.records().size(), 5u);
    EXPECT_EQ(ip_to_text(registry.find_device(3)->ip.data()), L"10.77.0.102");
}

TEST_F(Network, BroadcastSkipsAllOnesAndSendsOncePerBroadcastAddressAndInterface) {
    service.search_on({
        {address("10.77.0.1"), 0, 0, 0xFFFFFFFFu, 0},                         // mask 0.0.0.0
        {address("10.77.0.100"), 0, 0xFFFFFFFFu, address("10.77.0.100"), 0},  // mask /32
        {address("10.77.0.101"), 0, 0xFFFFFFFFu, address("10.77.0.100"), 0},  // same broadcast, same interface
    });
    registry.search();
    ASSERT_TRUE(wait_until([&] { return listener.found.size() == 1; }));
    EXPECT_EQ(listener.found[0]->id, 1);
    const auto requests = sim_requests();
    ASSERT_EQ(requests.size(), 1u);
    // The printer's address comes first, then the nine bytes of the search request in hex.
    EXPECT_EQ(requests[0], "10.77.0.100 24 00 00 00 00 00 03 08 19");
}

TEST_F(Network, DatagramsUpTo512BytesReachEveryListenerEntry) {
    datagram_recorder twice;
    // The same listener is added twice on purpose: each entry must get its own call, so each
    // datagram is recorded twice.
    service.add_listener(&twice);
    service.add_listener(&twice);
    registry.search();  // the first send gives the socket its port
    sockaddr_in own{};
    socklen_t size = sizeof own;
    ASSERT_EQ(getsockname(service.descriptor(), reinterpret_cast<sockaddr*>(&own), &size), 0);
    own.sin_addr.s_addr = address("127.0.0.1");
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    std::vector<char> bytes(513, 'x');
    // The oversized datagram goes first and the empty one last. Once both entries have recorded
    // length 0, the earlier two have had their turn as well.
    for (std::size_t length : {std::size_t{513}, std::size_t{512}, std::size_t{0}})
        sendto(sender, bytes.data(), length, 0, reinterpret_cast<sockaddr*>(&own), sizeof own);
    close(sender);
    wait_until([&] { return std::count(twice.lengths.begin(), twice.lengths.end(), 0) == 2; });
    std::vector<std::int32_t> local;
    for (auto n : twice.lengths)
        if (n != 34) local.push_back(n);  // leave out the printers' discovery answers
    // Both entries hear one datagram before the next is handled, hence 512, 512, 0, 0. The
    // 513-byte one leaves no trace.
    EXPECT_EQ(local, (std::vector<std::int32_t>{512, 512, 0, 0}));
}

// The printer's answer reaches the answer listeners from its address; the registry leaves its
// record as it was and tells no one: the engine matches the answer and updates the list.
TEST_F(Network, AWriteAnswerReachesTheAnswerListenersAndLeavesTheRecord) {
    device_info* p = search_for(1);
    ASSERT_NE(p, nullptr);
    // A copy, since p points to the live record and would show any change on both sides of the
    // comparison.
    const device_info before = *p;
    const parameter_block asked{11, p->mac, ipv4_bytes{10, 77, 0, 111}, p->mask, p->gateway, 1};
    ASSERT_TRUE(send_set_params(*p, "12345678", asked));
    ASSERT_TRUE(wait_until([&] { return !answers.heard.empty(); }));
    const auto* confirmed = std::get_if<parameters_answer>(&answers.heard[0].first);
    ASSERT_NE(confirmed, nullptr);
    EXPECT_EQ(confirmed->block, asked);
    // The answer still comes from the address the printer had when it was asked, not from the new
    // one in the block.
    EXPECT_EQ(answers.heard[0].second, before.ip);
    EXPECT_TRUE(p->equals(before));
    EXPECT_EQ(p->dhcp, before.dhcp);
    EXPECT_TRUE(listener.updates.empty());
}

// A password answer still names its printer by ID: the listeners hear that its record took one.
TEST_F(Network, APasswordAnswerIsToldAsTheRecordsUpdate) {
    device_info* p = search_for(3);
    ASSERT_NE(p, nullptr);
    const password_request request = build_password_request(p->id, "abcdefgh", "newpass1");
    ASSERT_TRUE(service.send_to(request.data(), static_cast<std::int32_t>(request.size()), p->ip.data()));
    ASSERT_TRUE(wait_until([&] { return !listener.updates.empty(); }));
    // The pointers are compared, so the update must name the registry's own record and not a copy.
    EXPECT_EQ(listener.updates[0].device, p);
    EXPECT_EQ(listener.updates[0].kind, update_password);
}

struct refusal_case {
    std::int32_t id;
    const char* password;
    std::uint8_t status;
};

TEST_F(Network, RefusalsReachTheAnswerListenersAndChangeNothing) {
    const refusal_case cases[] = {{7, "12345678", status_checksum_error},
                                  {2, "wrong!!!", status_password_error},
                                  {8, "12345678", status_timeout}};
    for (const auto& c : cases) {
        // A new search replaces the records, so the pointer is fetched afresh for each case and
        // not kept across rounds.
        device_info* p = search_for(c.id);
        ASSERT_NE(p, nullptr) << c.id;
        const device_info before = *p;
        // Clearing both lists makes heard[0] belong to this case, not to the one before.
        answers.heard.clear();
        listener.updates.clear();
        ASSERT_TRUE(send_set_params(*p, c.password, {99, p->mac, p->ip, p->mask, p->gateway, 0})) << c.id;
        ASSERT_TRUE(wait_until([&] { return !answers.heard.empty(); })) << c.id;
        // Wrapping the expected value in answer compares the kind of answer as well as its fields.
        // The ID is the printer's present one, not the 99 that was asked for.
        EXPECT_EQ(answers.heard[0].first, answer(status_answer{c.id, update_parameters, c.status})) << c.id;
        EXPECT_EQ(answers.heard[0].second, before.ip) << c.id;
        EXPECT_TRUE(p->equals(before)) << c.id;
        EXPECT_TRUE(listener.updates.empty()) << c.id;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests sends nothing, so it is allowed outside the namespace. A real run there
    // ends with 1, so it cannot pass for a success.
    if (!::testing::GTEST_FLAG(list_tests) && !inside_test_namespace()) {
        std::fprintf(stderr, "network tests run only inside scripts/in-netns\n");
        return 1;
    }
    // Has to come before the application object, which settles on its event dispatcher while being
    // constructed.
    prefer_own_event_dispatcher();
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
