// The watch's stored list in words: each printer's state, the conflicts it stands in, the list's
// age; and which events concern one printer.
#include "provisioning/watch_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "provisioning/printer_events.h"
#include "support/answers.h"

using namespace vornel::provisioning;
using namespace vornel::registry;
using namespace std::chrono_literals;

namespace {

const device_info a = printer(11, {10, 0, 0, 1}, 1);
const device_info b = printer(12, {10, 0, 0, 2}, 2);

TEST(WatchText, StateAndConflictMarksOfEachPrinter) {
    // The last search saw a and b share 10.0.0.1, and a share ID 11 with another.
    const std::vector<standing_conflict> standing = {{"ip", "10.0.0.1"}, {"id", "11"}};
    const struct {
        const char* what;
        watched_printer printer;
        const char* state;
        const char* marks;
    } cases[] = {
        {"answering, in both conflicts", {a, {}, {}, 0, false}, "answering", "ip, id"},
        {"answering, in none", {b, {}, {}, 0, false}, "answering", ""},
        {"missed the last search: not in its conflicts", {a, {}, {}, 2, false}, "missed 2", ""},
        {"gone", {a, {}, {}, 3, true}, "gone", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(watch_state_text(c.printer), c.state);
        EXPECT_EQ(conflict_marks(c.printer, standing), c.marks);
    }
}

TEST(WatchText, AgeToTheUnitThatMatters) {
    const struct {
        std::chrono::seconds age;
        const char* text;
    } cases[] = {{0s, "just now"},   {42s, "42 s ago"},         {60s, "1 min ago"},  {3599s, "59 min ago"},
                 {3600s, "1 h ago"}, {47h + 59min, "47 h ago"}, {48h, "2 days ago"}, {24h * 400, "400 days ago"}};
    for (const auto& c : cases) EXPECT_EQ(age_text(c.age), c.text) << c.age.count();
    const wall_time searched{std::chrono::seconds(1000)};
    EXPECT_EQ(watch_age(searched, searched + 90s), 90s);
    EXPECT_EQ(watch_age(searched, searched - 90s), 0s);  // the clock set back since
}

TEST(PrinterEvents, ItsOwnEventsAndTheConflictsItStoodIn) {
    device_info a_renumbered = a;
    a_renumbered.id = 41;
    const wall_time at{};
    const std::vector<watch_event> events = {
        {.kind = watch_kind::appeared, .at = at, .mac = a.mac, .after = a},
        {.kind = watch_kind::appeared, .at = at, .mac = b.mac, .after = b},
        {.kind = watch_kind::changed, .at = at, .mac = a.mac, .before = a, .after = a_renumbered},
        {.kind = watch_kind::conflict_began, .at = at, .field = "ip", .value = "10.0.0.1", .printers = {a.mac, b.mac}},
        {.kind = watch_kind::conflict_began, .at = at, .field = "id", .value = "12", .printers = {b.mac, b.mac}},
        {.kind = watch_kind::conflict_ended, .at = at, .field = "ip", .value = "10.0.0.1"},
        {.kind = watch_kind::conflict_ended, .at = at, .field = "id", .value = "12"},
        {.kind = watch_kind::gone, .at = at, .mac = b.mac, .before = b},
    };
    const struct {
        const char* name;
        std::vector<bool> concerned;
    } cases[] = {
        // a by its MAC address: its own three events and the IP conflict, begun and ended.
        {"00-1A-2B-3C-4D-01", {true, false, true, true, false, true, false, false}},
        // By the ID it had after the change: only the change.
        {"id:41", {false, false, true, false, false, false, false, false}},
        // By the shared address: a's events (its address kept through the change) and the conflict on it.
        {"10.0.0.1", {true, false, true, true, false, true, false, false}},
        // b's ID: its own events and the conflict on that ID.
        {"id:12", {false, true, false, false, true, false, true, true}},
        {"00-1A-2B-3C-4D-09", {false, false, false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto name = parse_printer_name(c.name);
        ASSERT_TRUE(name);
        printer_events filter(*name);
        std::vector<bool> concerned;
        for (const watch_event& e : events) concerned.push_back(filter.concerns(e));
        EXPECT_EQ(concerned, c.concerned);
    }
}

}  // namespace
