// The registry's handling of every datagram: which record changes and who is told.
#include "registry/device_manager.h"

#include <gtest/gtest.h>

#include "support/answers.h"
#include "support/recording_port.h"

#include <clocale>
#include <utility>
#include <vector>

namespace {

// Feeds datagrams to the one process-wide device_manager and compares its records and the calls to
// its listeners with expected lists. The recorder turns a listener call into a notification that
// names the record by its index, so the order of calls and the record concerned can be compared as
// plain values. The parameterized cases run through one fixture, and the tests after them cover
// sequences that one datagram can't show. Since the registry outlives a test, the tests empty it
// first and again afterwards, and must also detach listeners and ports that live on their stack.
struct notification {
    std::size_t record;  // index in devices
    int kind;            // -1 for on_device_found
    int status;
    bool operator==(const notification&) const = default;
};

// Found by argument-dependent lookup, so a failed comparison of two notification lists prints
// readable entries instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const notification& n) {
    return os << "{record " << n.record << ", kind " << n.kind << ", status " << n.status << "}";
}

class recorder : public device_manager_event {
public:
    std::vector<notification> seen;
    // The index is looked up during the call, so an expected record 1 after one seeded printer
    // also proves that the new record was appended before listeners were told. The 0 only fills
    // the field, as a discovery has no status here.
    void on_device_found(device_info* d) override { seen.push_back({index_of(d), -1, 0}); }
    void on_device_update(device_info* d, update_kind kind) override {
        // The status is no argument of the call: it is a member inherited from
        // device_manager_event, so it has to be copied now, before a later answer can change it.
        seen.push_back({index_of(d), kind, status});
    }

private:
    // Compares pointers, not contents, because two records may share an ID.
    static std::size_t index_of(const device_info* d) {
        const auto& devices = device_manager::instance().records();
        for (std::size_t i = 0; i < devices.size(); ++i)
            if (devices[i].get() == d) return i;
        // A pointer outside the registry gives an index that no expected list holds, so the
        // comparison fails instead of passing by chance.
        return 999;
    }
};

const ipv4_bytes addr_a = {10, 0, 0, 5};
const ipv4_bytes addr_b = {10, 0, 0, 6};

// The cases fill these fields by position, so a new field belongs at the end with a default, as
// awaiting has, or the cases have to change with it.
struct receive_case {
    const char* name;
    std::vector<device_info> before;
    bytes datagram;
    ipv4_bytes sender;
    std::vector<device_info> after;
    std::vector<notification> told;
    int awaiting = -1;  // the record that a request was sent to, if any
};

// GoogleTest picks this up for the parameter; without it the case would be printed as a dump of
// its bytes.
void PrintTo(const receive_case& c, std::ostream* os) { *os << c.name; }

// Takes the record by value, so the change lands on a copy and the shared constants p1 and p2 stay
// as they are for the other cases.
device_info with(device_info d, auto change) {
    change(d);
    return d;
}

class OnReceive : public ::testing::TestWithParam<receive_case> {
protected:
    void SetUp() override {
        std::setlocale(LC_ALL, "C.UTF-8");
        registry.clear();
        registry.listeners.clear();
        registry.add_listener(&listener);
        registry.set_port(&port);
    }
    // The registry holds pointers to the fixture's port and listener, which are destroyed right
    // after this, so both must be detached here.
    void TearDown() override {
        registry.set_port(nullptr);
        registry.listeners.clear();
        registry.clear();
    }
    device_manager& registry = device_manager::instance();
    recorder listener;
    recording_port port;
};

// Checks dhcp and password beside equals(), since a change in either must count as a difference
// here whatever equals() covers.
bool same_record(const device_info& a, const device_info& b) {
    return a.equals(b) && a.dhcp == b.dhcp && a.password == b.password;
}

// The listener is registered before the records are seeded, yet the expected list names only what
// the datagram causes, so neither seeding nor the request may leave entries in it.
TEST_P(OnReceive, ChangesRecordsAndNotifies) {
    const auto& c = GetParam();
    for (const auto& d : c.before) seed(d);
    // Opens a request for that record, without which a status answer is dropped. Asking doesn't
    // alter the stored password: the refusal case expects the records unchanged.
    if (c.awaiting >= 0) registry.change_password(L"87654321", *registry.records()[c.awaiting]);
    registry.on_receive(c.datagram.data(), static_cast<std::int32_t>(c.datagram.size()), c.sender.data(), 6001);
    // Stops the test on a wrong count, since the loop below indexes the records by the expected
    // size.
    ASSERT_EQ(registry.records().size(), c.after.size());
    for (std::size_t i = 0; i < c.after.size(); ++i)
        EXPECT_TRUE(same_record(*registry.records()[i], c.after[i])) << "record " << i;
    EXPECT_EQ(listener.seen, c.told);
}

const device_info p1 = printer(1, addr_a, 1);
const device_info p2 = printer(2, addr_b, 2);
// Its address differs from addr_b too, so the MAC write sent from addr_b matches neither record by
// sender; the header's ID 1 fits both, and the first one takes it.
const device_info twin = printer(1, {10, 0, 0, 7}, 9);  // shares ID 1 with p1

// The cases pin down how a record is chosen. Writes of item 8 go by sender: header ID 77 from
// addr_b still turns p2's ID into 9. The MAC and address writes come from an unlisted address and
// go by the header ID, as does the refusal for ID 2 sent from p1's address. The size matters as
// well: item 8 with 4 bytes updates the ID, with 25 all parameters.
INSTANTIATE_TEST_SUITE_P(
    Datagrams, OnReceive,
    ::testing::Values(
        receive_case{"discovery_appends_and_tells", {p1}, discovery(p2), addr_b, {p1, p2}, {{1, -1, 0}}},
        receive_case{"discovery_of_listed_printer_with_other_dhcp_changes_nothing",
                     {p1},
                     discovery(with(p1, [](auto& d) { d.dhcp = 1; })),
                     addr_a,
                     {p1},
                     {}},
        receive_case{"discovery_with_new_address_adds_a_second_record",
                     {p1},
                     discovery(with(p1, [](auto& d) { d.ip = {10, 0, 0, 9}; })),
                     addr_a,
                     {p1, with(p1, [](auto& d) { d.ip = {10, 0, 0, 9}; })},
                     {{1, -1, 0}}},
        receive_case{"write_id_matched_by_sender_changes_id_only",
                     {p1, p2},
                     datagram(write_command, 8, 4, 77, {9, 0, 0, 0}),
                     addr_b,
                     {p1, with(p2, [](auto& d) { d.id = 9; })},
                     {{1, update_id, 0}}},
        receive_case{"write_id_from_unknown_address_is_dropped",
                     {p1},
                     datagram(write_command, 8, 4, 1, {9, 0, 0, 0}),
                     addr_b,
                     {p1},
                     {}},
        receive_case{"write_parameters_matched_by_sender_not_header_id",
                     {p1, p2},
                     datagram(write_command, 8, 25, 1, block_of(with(p2, [](auto& d) { d.id = 20; d.dhcp = 1; }))),
                     addr_b,
                     {p1, with(p2, [](auto& d) { d.id = 20; d.dhcp = 1; })},
                     {{1, update_parameters, 0}}},
        receive_case{"write_mac_reaches_first_of_two_with_the_id",
                     {p1, twin},
                     datagram(write_command, 12, 8, 1, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0, 0}),
                     addr_b,
                     {with(p1, [](auto& d) { d.mac = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}; }), twin},
                     {{0, update_mac, 0}}},
        receive_case{"write_addresses_first_number_first",
                     {p1},
                     datagram(write_command, 20, 13, 1,
                              {0xC0, 0xA8, 0x01, 0x64, 255, 255, 0, 0, 0xC0, 0xA8, 0x01, 0x01, 1}),
                     addr_b,
                     {with(p1, [](auto& d) {
                         // The payload's bytes are taken in order: 0xC0, 0xA8, 0x01, 0x64 give
                         // 192, 168, 1, 100. Mask and gateway follow, four bytes apiece, and the
                         // 13th byte is dhcp.
                         d.ip = {192, 168, 1, 100};
                         d.mask = {255, 255, 0, 0};
                         d.gateway = {192, 168, 1, 1};
                         d.dhcp = 1;
                     })},
                     {{0, update_addresses, 0}}},
        receive_case{"write_password_of_three_letters",
                     {p1},
                     datagram(write_command, 0, 8, 1, {'a', 'b', 'c', 0, 0, 0, 0, 0}),
                     addr_a,
                     {with(p1, [](auto& d) { d.password = L"abc"; })},
                     {{0, update_password, 0}}},
        receive_case{"write_unknown_item_is_dropped", {p1}, datagram(write_command, 16, 4, 1, {1, 2, 3, 4}), addr_a,
                     {p1}, {}},
        receive_case{"status_refusal_tells_and_changes_nothing",
                     {p1, p2},
                     datagram(write_command | status_bit, 0, 8, 2, {status_password_error}),
                     addr_a,
                     {p1, p2},
                     {{1, update_password, status_password_error}},
                     1},
        receive_case{"status_without_a_request_is_dropped",
                     {p1, p2},
                     datagram(write_command | status_bit, 0, 8, 2, {status_password_error}),
                     addr_a,
                     {p1, p2},
                     {},
                     0},
        receive_case{"status_zero_tells_like_a_write_answer", {p1},
                     datagram(write_command | status_bit, 20, 13, 1, {0}), addr_a, {p1}, {{0, update_addresses, 0}}, 0},
        receive_case{"status_for_item_16_is_an_id_update", {p1},
                     datagram(write_command | status_bit, 16, 4, 1, {status_timeout}), addr_a, {p1},
                     {{0, update_id, status_timeout}}, 0},
        receive_case{"status_for_unlisted_id_is_dropped", {p1},
                     datagram(write_command | status_bit, 8, 25, 5, {status_checksum_error}), addr_a, {p1}, {}, 0},
        receive_case{"wrong_checksum_is_dropped",
                     {p1},
                     [] {
                         bytes d = datagram(write_command, 8, 4, 1, {9, 0, 0, 0});
                         // Flips one bit after the datagram is complete, so its checksum no longer
                         // fits. The sender is p1's own address, where an intact write would have
                         // set the ID to 9.
                         d[0] ^= 1;
                         return d;
                     }(),
                     addr_a,
                     {p1},
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each request is answered once, by its first write or status answer: later refusals for the
// printer are nobody's answer.
TEST(DeviceManagerAnswers, EachRequestTakesOneAnswer) {
    device_manager& registry = device_manager::instance();
    registry.clear();
    registry.listeners.clear();
    recorder listener;
    registry.add_listener(&listener);
    recording_port port;
    registry.set_port(&port);
    device_info& record = listed(p1);
    const bytes refusal = datagram(write_command | status_bit, 0, 8, 1, {status_password_error});
    // Carries 12345678 although 87654321 was requested: an answer settles a request whatever
    // password it holds.
    const bytes confirmation = datagram(write_command, 0, 8, 1, {'1', '2', '3', '4', '5', '6', '7', '8'});
    registry.change_password(L"87654321", record);
    registry.change_password(L"87654321", record);
    // Two requests are open, so open requests must be counted, not just flagged: the first two
    // refusals are told and the third is dropped.
    for (int i = 0; i < 3; ++i) deliver(refusal, addr_a);
    EXPECT_EQ(listener.seen, (std::vector<notification>{{0, update_password, status_password_error},
                                                        {0, update_password, status_password_error}}));
    listener.seen.clear();
    registry.change_password(L"87654321", record);
    deliver(confirmation, addr_a);
    // The confirmation has already used up the single request, so this refusal reaches no
    // listener.
    deliver(refusal, addr_a);
    EXPECT_EQ(listener.seen, (std::vector<notification>{{0, update_password, 0}}));
    listener.seen.clear();
    // A request that could not be sent awaits no answer: the refusal that follows is nobody's.
    port.works = false;
    EXPECT_FALSE(registry.change_password(L"87654321", record));
    deliver(refusal, addr_a);
    EXPECT_TRUE(listener.seen.empty());
    // The port and the listener are locals, so the registry must let go of them before the test
    // returns. The checks above are EXPECT, not ASSERT, so a failure still gets here.
    registry.set_port(nullptr);
    registry.listeners.clear();
    registry.clear();
}

TEST(DeviceManagerListeners, AddedTwiceIsToldTwiceAndRemovalTakesOneEntry) {
    device_manager& registry = device_manager::instance();
    registry.clear();
    registry.listeners.clear();
    recorder listener, stranger;
    registry.add_listener(&listener);
    registry.add_listener(&listener);
    registry.remove_listener(&stranger);  // not listed: nothing happens
    const bytes d = discovery(p1);
    registry.on_receive(d.data(), static_cast<std::int32_t>(d.size()), addr_a.data(), 6001);
    // One new record gives two calls, one for each entry of the same listener.
    EXPECT_EQ(listener.seen.size(), 2u);
    registry.remove_listener(&listener);
    EXPECT_EQ(registry.listeners.size(), 1u);
    registry.clear();
    registry.clear();  // on an empty registry: nothing
    EXPECT_TRUE(registry.records().empty());
    registry.listeners.clear();
}

TEST(DeviceManagerDiscovery, ComparesWithRecordsAsTheyStandAfterWriteAnswers) {
    device_manager& registry = device_manager::instance();
    registry.clear();
    seed(p1);
    const bytes moved = datagram(write_command, 20, 13, 1, {10, 0, 0, 9, 255, 255, 255, 0, 10, 0, 0, 254, 0});
    registry.on_receive(moved.data(), static_cast<std::int32_t>(moved.size()), addr_a.data(), 6001);
    seed(with(p1, [](auto& d) { d.ip = {10, 0, 0, 9}; }));  // what it is now: listed already
    EXPECT_EQ(registry.records().size(), 1u);
    // The old address is new again to the registry, which shows that it compares with current
    // records and keeps no memory of what was discovered earlier.
    seed(p1);  // what it was: a printer not listed any more
    EXPECT_EQ(registry.records().size(), 2u);
    registry.clear();
}

TEST(DeviceManagerFind, FirstRecordWithTheIdOrNone) {
    device_manager& registry = device_manager::instance();
    registry.clear();
    seed(p1);
    seed(twin);
    // Both records have ID 1, so comparing the pointer with the first entry tells p1 from twin,
    // which a check of the ID could not.
    EXPECT_EQ(registry.find_device(1), registry.records()[0].get());
    EXPECT_EQ(registry.find_device(3), nullptr);
    registry.clear();
}

}  // namespace
