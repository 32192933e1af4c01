// The registry's handling of every datagram and of a change's outcome: which record changes and who is told.
#include "registry/printer_registry.h"

#include <gtest/gtest.h>

#include "support/answers.h"
#include "support/recording_port.h"

#include <clocale>
#include <utility>
#include <vector>

using namespace vornel::registry;

namespace {

struct notification {
    std::size_t record;  // index in devices
    int kind;            // -1 for on_device_found
    bool operator==(const notification&) const = default;
};

std::ostream& operator<<(std::ostream& os, const notification& n) {
    return os << "{record " << n.record << ", kind " << n.kind << "}";
}

class recorder : public registry_listener {
public:
    std::vector<notification> seen;
    void on_device_found(device_info* d) override { seen.push_back({index_of(d), -1}); }
    void on_device_update(device_info* d, update_kind kind) override { seen.push_back({index_of(d), kind}); }

private:
    static std::size_t index_of(const device_info* d) {
        const auto& devices = printer_registry::instance().records();
        for (std::size_t i = 0; i < devices.size(); ++i)
            if (devices[i].get() == d) return i;
        return 999;
    }
};

const ipv4_bytes addr_a = {10, 0, 0, 5};
const ipv4_bytes addr_b = {10, 0, 0, 6};

struct receive_case {
    const char* name;
    std::vector<device_info> before;
    bytes datagram;
    ipv4_bytes sender;
    std::vector<device_info> after;
    std::vector<notification> told;
};

void PrintTo(const receive_case& c, std::ostream* os) { *os << c.name; }

device_info with(device_info d, auto change) {
    change(d);
    return d;
}

// The registry empty, `listener` its one listener and `port` where it sends.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        std::setlocale(LC_ALL, "C.UTF-8");
        registry.clear();
        ASSERT_TRUE(registry.listeners().empty());
        registry.add_listener(&listener);
        registry.set_port(&port);
    }
    void TearDown() override {
        registry.set_port(nullptr);
        registry.remove_listener(&listener);
        registry.clear();
    }
    printer_registry& registry = printer_registry::instance();
    recorder listener;
    recording_port port;
};

class OnReceive : public Registry, public ::testing::WithParamInterface<receive_case> {};

bool same_record(const device_info& a, const device_info& b) { return a.equals(b) && a.dhcp == b.dhcp; }

TEST_P(OnReceive, ChangesRecordsAndNotifies) {
    const auto& c = GetParam();
    for (const auto& d : c.before) seed(d);
    registry.on_receive(c.datagram.data(), static_cast<std::int32_t>(c.datagram.size()), c.sender.data(), 6001,
                        nullptr);
    ASSERT_EQ(registry.records().size(), c.after.size());
    for (std::size_t i = 0; i < c.after.size(); ++i)
        EXPECT_TRUE(same_record(*registry.records()[i], c.after[i])) << "record " << i;
    EXPECT_EQ(listener.seen, c.told);
}

const device_info p1 = printer(1, addr_a, 1);
const device_info p2 = printer(2, addr_b, 2);
const device_info twin = printer(1, {10, 0, 0, 7}, 9);  // shares ID 1 with p1

INSTANTIATE_TEST_SUITE_P(
    Datagrams, OnReceive,
    ::testing::Values(
        receive_case{"discovery_appends_and_tells", {p1}, discovery(p2), addr_b, {p1, p2}, {{1, -1}}},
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
                     {{1, -1}}},
        // The answers to the engine's writes are its own to match: from a listed printer's
        // address, with a listed ID, they change no record and tell no one.
        receive_case{"write_id_answer_from_a_listed_address_changes_nothing",
                     {p1, p2},
                     datagram(write_command, 8, 4, 2, {9, 0, 0, 0}),
                     addr_b,
                     {p1, p2},
                     {}},
        receive_case{"write_parameters_answer_from_a_listed_address_changes_nothing",
                     {p1, p2},
                     confirmation(with(p2, [](auto& d) { d.id = 20; d.dhcp = 1; })),
                     addr_b,
                     {p1, p2},
                     {}},
        receive_case{"status_refusal_for_a_listed_printer_changes_nothing",
                     {p1, p2},
                     parameters_refusal(2, status_password_error),
                     addr_b,
                     {p1, p2},
                     {}},
        receive_case{"status_zero_for_a_listed_printer_changes_nothing", {p1},
                     datagram(write_command | status_bit, 20, 13, 1, {0}), addr_a, {p1}, {}},
        receive_case{"write_mac_reaches_first_of_two_with_the_id",
                     {p1, twin},
                     datagram(write_command, 12, 8, 1, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0, 0}),
                     addr_b,
                     {with(p1, [](auto& d) { d.mac = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}; }), twin},
                     {{0, update_mac}}},
        receive_case{"write_addresses_first_number_first",
                     {p1},
                     datagram(write_command, 20, 13, 1,
                              {0xC0, 0xA8, 0x01, 0x64, 255, 255, 0, 0, 0xC0, 0xA8, 0x01, 0x01, 1}),
                     addr_b,
                     {with(p1, [](auto& d) {
                         d.ip = {192, 168, 1, 100};
                         d.mask = {255, 255, 0, 0};
                         d.gateway = {192, 168, 1, 1};
                         d.dhcp = 1;
                     })},
                     {{0, update_addresses}}},
        receive_case{"write_password_of_three_letters",
                     {p1},
                     datagram(write_command, 0, 8, 1, {'a', 'b', 'c', 0, 0, 0, 0, 0}),
                     addr_a,
                     {p1},  // the record keeps no password: the listeners hear of it
                     {{0, update_password}}},
        receive_case{"write_unknown_item_is_dropped", {p1}, datagram(write_command, 16, 4, 1, {1, 2, 3, 4}), addr_a,
                     {p1}, {}},
        receive_case{"wrong_checksum_is_dropped",
                     {p1},
                     [] {
                         bytes d = datagram(write_command, 20, 13, 1,
                                            {10, 0, 0, 9, 255, 255, 255, 0, 10, 0, 0, 254, 0});
                         d[0] ^= 1;
                         return d;
                     }(),
                     addr_a,
                     {p1},
                     {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

// How a change's outcome shows in the list: the record equal to `before` takes `after`'s
// parameters in place, and the listeners hear it once.
struct update_case {
    const char* name;
    std::vector<device_info> listed;
    device_info before, after;
    bool updated;
    std::vector<device_info> result;
    std::vector<notification> told;
};

void PrintTo(const update_case& c, std::ostream* os) { *os << c.name; }

class Update : public Registry, public ::testing::WithParamInterface<update_case> {};

TEST_P(Update, ChangesTheRecordEqualToBeforeInPlace) {
    const auto& c = GetParam();
    std::vector<const device_info*> records;
    for (const auto& d : c.listed) records.push_back(&listed(d));
    EXPECT_EQ(registry.update(c.before, c.after), c.updated);
    ASSERT_EQ(registry.records().size(), c.result.size());
    for (std::size_t i = 0; i < c.result.size(); ++i) {
        EXPECT_EQ(registry.records()[i].get(), records[i]) << "record " << i << " was replaced";
        EXPECT_TRUE(same_record(*registry.records()[i], c.result[i])) << "record " << i;
    }
    EXPECT_EQ(listener.seen, c.told);
    if (!c.updated) return;
    // The printer answers a search as it now stands: listed already; as it stood: a new record.
    seed(c.after);
    EXPECT_EQ(registry.records().size(), c.result.size()) << "as it now stands";
    if (c.before.equals(c.after)) return;  // DHCP alone tells no search answer from another
    seed(c.before);
    EXPECT_EQ(registry.records().size(), c.result.size() + 1) << "as it stood";
}

const device_info p2_moved = with(p2, [](auto& d) {
    d.id = 20;
    d.ip = {10, 0, 0, 20};
    d.mask = {255, 255, 0, 0};
    d.gateway = {10, 0, 0, 1};
    d.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x20};
    d.dhcp = 1;
});

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Update,
    ::testing::Values(
        update_case{"every_parameter_taken", {p1, p2}, p2, p2_moved, true, {p1, p2_moved}, {{1, update_parameters}}},
        // Two records share ID 1: the one equal to `before` in every field changes, not the first.
        update_case{"the_record_equal_to_before_not_the_first_with_its_id",
                    {p1, twin},
                    twin,
                    with(twin,
                         [](auto& d) {
                             d.ip = {10, 0, 0, 30};
                         }),
                    true,
                    {p1, with(twin,
                              [](auto& d) {
                                  d.ip = {10, 0, 0, 30};
                              })},
                    {{1, update_parameters}}},
        update_case{"before_not_listed", {p1}, p2, p2_moved, false, {p1}, {}},
        update_case{"before_listed_with_another_mask_is_not_listed",
                    {p1},
                    with(p1,
                         [](auto& d) {
                             d.mask = {255, 255, 0, 0};
                         }),
                    with(p1,
                         [](auto& d) {
                             d.ip = {10, 0, 0, 30};
                         }),
                    false,
                    {p1},
                    {}},
        update_case{"after_listed_already", {p1, p2}, p1, p2, false, {p1, p2}, {}},
        // DHCP is no part of a record's key, yet a change of it alone still shows.
        update_case{"dhcp_alone_changes",
                    {p1},
                    p1,
                    with(p1, [](auto& d) { d.dhcp = !d.dhcp; }),
                    true,
                    {with(p1, [](auto& d) { d.dhcp = !d.dhcp; })},
                    {{0, update_parameters}}},
        update_case{"nothing_to_change_tells_no_one", {p1}, p1, p1, false, {p1}, {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(PrinterRegistryListeners, AddedTwiceIsToldTwiceAndRemovalTakesOneEntry) {
    printer_registry& registry = printer_registry::instance();
    registry.clear();
    ASSERT_TRUE(registry.listeners().empty());
    recorder listener, stranger;
    registry.add_listener(&listener);
    registry.add_listener(&listener);
    registry.remove_listener(&stranger);  // not listed: nothing happens
    const bytes d = discovery(p1);
    registry.on_receive(d.data(), static_cast<std::int32_t>(d.size()), addr_a.data(), 6001, nullptr);
    EXPECT_EQ(listener.seen.size(), 2u);
    registry.remove_listener(&listener);
    EXPECT_EQ(registry.listeners().size(), 1u);
    registry.clear();
    registry.clear();  // on an empty registry: nothing
    EXPECT_TRUE(registry.records().empty());
    registry.remove_listener(&listener);
}

TEST(PrinterRegistryDiscovery, ComparesWithRecordsAsTheyStandAfterWriteAnswers) {
    printer_registry& registry = printer_registry::instance();
    registry.clear();
    seed(p1);
    const bytes moved = datagram(write_command, 20, 13, 1, {10, 0, 0, 9, 255, 255, 255, 0, 10, 0, 0, 254, 0});
    registry.on_receive(moved.data(), static_cast<std::int32_t>(moved.size()), addr_a.data(), 6001, nullptr);
    seed(with(p1, [](auto& d) { d.ip = {10, 0, 0, 9}; }));  // what it is now: listed already
    EXPECT_EQ(registry.records().size(), 1u);
    seed(p1);  // what it was: a printer not listed any more
    EXPECT_EQ(registry.records().size(), 2u);
    registry.clear();
}

TEST(PrinterRegistryFind, FirstRecordWithTheIdOrNone) {
    printer_registry& registry = printer_registry::instance();
    registry.clear();
    seed(p1);
    seed(twin);
    EXPECT_EQ(registry.find_device(1), registry.records()[0].get());
    EXPECT_EQ(registry.find_device(3), nullptr);
    registry.clear();
}

}  // namespace

// Where frames are seen, two devices answering byte for byte alike are two records, each with
// the device it came from; one device answering twice is one; a device sending another's MAC
// address in its record shows as claiming it.
TEST(PrinterRegistryDiscovery, DevicesAnsweringAlikeAreToldApartByTheirFrames) {
    printer_registry& registry = printer_registry::instance();
    registry.clear();
    const bytes d = discovery(p1);
    const mac_bytes own = p1.mac, clone = {0x02, 0x00, 0x00, 0x00, 0x00, 0x77};
    for (const mac_bytes* frame : {&own, &clone, &own})
        registry.on_receive(d.data(), static_cast<std::int32_t>(d.size()), addr_a.data(), 6001, frame->data());
    ASSERT_EQ(registry.records().size(), 2u);
    EXPECT_EQ(registry.records()[0]->frame_mac, own);
    EXPECT_FALSE(registry.records()[0]->claims_other_mac());
    EXPECT_EQ(registry.records()[1]->frame_mac, clone);
    EXPECT_TRUE(registry.records()[1]->claims_other_mac());
    registry.clear();
}
