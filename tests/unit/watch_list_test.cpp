// The watch's list across searches: which printers appeared, changed, went and came back, and
// which conflicts began and ended, round by round.
#include "provisioning/watch_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/answers.h"

using namespace vornel::provisioning;
using namespace vornel::registry;
using namespace vornel::protocol;

namespace {

const device_info a = printer(11, {10, 0, 0, 1}, 1);
const device_info b = printer(12, {10, 0, 0, 2}, 2);

device_info with(device_info d, const std::function<void(device_info&)>& change) {
    change(d);
    return d;
}

const device_info a_moved = with(a, [](device_info& d) { d.ip = {10, 0, 0, 9}; });
const device_info a_on_dhcp = with(a, [](device_info& d) { d.dhcp = 1; });
const device_info b_on_a_s_ip = with(b, [](device_info& d) { d.ip = a.ip; });
const device_info clone_of_a = with(a, [](device_info& d) {
    d.ip = {10, 0, 0, 7};
    d.id = 17;
});

wall_time minute(int n) { return wall_time{std::chrono::minutes(n)}; }

// One event as a test names it: the round it came in, and the printer's last MAC byte or the
// conflict's field and value.
struct seen_event {
    watch_kind kind;
    int round;
    int mac_last = 0;
    std::string field = {};
    std::string value = {};
    bool operator==(const seen_event&) const = default;
};

void PrintTo(const seen_event& e, std::ostream* os) {
    *os << "{kind " << static_cast<int>(e.kind) << ", round " << e.round << ", mac " << e.mac_last << ", " << e.field
        << " " << e.value << "}";
}

struct watch_case {
    const char* name;
    std::vector<std::vector<device_info>> rounds;  // one a minute
    std::vector<seen_event> events;
};

void PrintTo(const watch_case& c, std::ostream* os) { *os << c.name; }

class WatchList : public ::testing::TestWithParam<watch_case> {};

TEST_P(WatchList, EachRoundTellsWhatChanged) {
    const watch_case& test_case = GetParam();
    watch_list watch(3);
    std::vector<seen_event> seen;
    for (std::size_t r = 0; r < test_case.rounds.size(); ++r)
        for (const watch_event& e : watch.round(test_case.rounds[r], minute(static_cast<int>(r)))) {
            EXPECT_EQ(e.at, minute(static_cast<int>(r)));
            seen.push_back({e.kind, static_cast<int>(r), of_conflict(e.kind) ? 0 : e.mac[5], e.field, e.value});
        }
    EXPECT_EQ(seen, test_case.events);
}

using enum watch_kind;

INSTANTIATE_TEST_SUITE_P(
    Rounds, WatchList,
    ::testing::Values(
        // Gone after three searches without it, back when it answers again.
        watch_case{"appears_changes_vanishes_and_comes_back",
                   {{a}, {a_moved}, {}, {}, {}, {a_moved}},
                   {{appeared, 0, 1}, {changed, 1, 1}, {gone, 4, 1}, {back, 5, 1}}},
        watch_case{"two_searches_missed_is_not_gone", {{a, b}, {b}, {b}, {a, b}}, {{appeared, 0, 1}, {appeared, 0, 2}}},
        watch_case{"dhcp_alone_is_a_change", {{a}, {a_on_dhcp}}, {{appeared, 0, 1}, {changed, 1, 1}}},
        watch_case{"nothing_new_no_event", {{a, b}, {b, a}}, {{appeared, 0, 1}, {appeared, 0, 2}}},
        // A conflict begins once, stands while both share the address, and ends when one moves.
        watch_case{"a_conflict_begins_and_ends",
                   {{a, b_on_a_s_ip}, {a, b_on_a_s_ip}, {a, b}},
                   {{appeared, 0, 1},
                    {appeared, 0, 2},
                    {conflict_began, 0, 0, "ip", "10.0.0.1"},
                    {changed, 2, 2},
                    {conflict_ended, 2, 0, "ip", "10.0.0.1"}}},
        // Two devices with one MAC address: one printer of the list, and a conflict.
        watch_case{"two_devices_with_one_mac",
                   {{a, clone_of_a}, {a}},
                   {{appeared, 0, 1},
                    {conflict_began, 0, 0, "mac", "00-1A-2B-3C-4D-01"},
                    {conflict_ended, 1, 0, "mac", "00-1A-2B-3C-4D-01"}}}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A watch started again from what the last one kept: first-seen times and standing conflicts
// carry over, a printer that answers as it was is no news, and one already gone stays so.
TEST(WatchListRestart, KeepsFirstSeenTimesAndStandingConflicts) {
    std::vector<watched_printer> stored = {{a, minute(0), minute(5), 0, false}, {b, minute(1), minute(2), 3, true}};
    watch_list watch(3, stored, {{"id", "11"}});
    const device_info twin = with(b, [](device_info& d) { d.id = a.id; });
    const std::vector<watch_event> events = watch.round({a, clone_of_a, twin}, minute(10));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, watch_kind::back);
    EXPECT_EQ(events[0].before->id, b.id);
    EXPECT_EQ(events[1].kind, watch_kind::conflict_began);  // the clone's MAC address is new; id 11 stands
    EXPECT_EQ(events[1].field, "mac");
    EXPECT_EQ(events[1].printers, (std::vector<mac_bytes>{a.mac, clone_of_a.mac}));
    ASSERT_EQ(watch.printers().size(), 2u);
    EXPECT_EQ(watch.printers()[0].first_seen, minute(0));
    EXPECT_EQ(watch.printers()[0].last_seen, minute(10));
    EXPECT_EQ(watch.printers()[1].first_seen, minute(1));
    EXPECT_FALSE(watch.printers()[1].gone);
    EXPECT_EQ(watch.conflicts(), (std::vector<standing_conflict>{{"mac", "00-1A-2B-3C-4D-01"}, {"id", "11"}}));
}

}  // namespace
