// The watch in the journal: its list, standing conflicts and events kept by one search and read
// back by the next watch, as a restart would.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <vector>

#include "journal/sqlite_journal.h"
#include "journal/stamp.h"
#include "open_journal.h"
#include "provisioning/watch_list.h"
#include "support/temporary_folder.h"

using namespace vornel::journal;
using namespace vornel::provisioning;
using namespace vornel::registry;

namespace {

device_info printer(std::int32_t id, std::uint8_t last, std::uint8_t dhcp = 0) {
    device_info d;
    d.id = id;
    d.ip = {10, 77, 0, last};
    d.mac = {0x02, 0x00, 0x00, 0x00, 0x0F, last};
    d.mask = {255, 255, 255, 0};
    d.gateway = {10, 77, 0, 254};
    d.dhcp = dhcp;
    return d;
}

wall_time minute(int n) { return wall_time{std::chrono::minutes(n)} + std::chrono::hours(24 * 365 * 57); }

bool same(const device_info& a, const device_info& b) { return a.equals(b) && a.dhcp == b.dhcp; }

TEST(JournalWatch, AWatchStartedAgainFindsWhatTheLastOneKept) {
    temporary_folder folder;
    const std::string path = folder / "journal.sqlite";
    const device_info a = printer(11, 101), b = printer(12, 102, 2);  // b reports DHCP as 2
    device_info b_on_a_s_id = b;
    b_on_a_s_id.id = a.id;
    {
        auto journal = open_journal(path);
        ASSERT_TRUE(journal);
        watch_list watch(3);
        const auto first = watch.round({a, b_on_a_s_id}, minute(0));
        ASSERT_EQ(first.size(), 3u);  // two appeared, a conflict on ID 11
        EXPECT_FALSE(journal->keep_watch(minute(0), watch.printers(), watch.conflicts(), first));
        const auto second = watch.round({a}, minute(1));
        EXPECT_FALSE(journal->keep_watch(minute(1), watch.printers(), watch.conflicts(), second));
    }
    auto journal = open_journal(path, true);
    ASSERT_TRUE(journal);
    const stored_watch kept = journal->watch();
    EXPECT_EQ(kept.searched, minute(1));
    ASSERT_EQ(kept.printers.size(), 2u);
    EXPECT_TRUE(same(kept.printers[0].record, a));
    EXPECT_TRUE(same(kept.printers[1].record, b_on_a_s_id));  // its DHCP byte as reported
    EXPECT_EQ(kept.printers[0].first_seen, minute(0));
    EXPECT_EQ(kept.printers[0].last_seen, minute(1));
    EXPECT_EQ(kept.printers[1].missed, 1u);
    EXPECT_TRUE(kept.conflicts.empty());  // it ended when b did not answer

    const std::vector<stored_event> events = journal->watch_events();
    std::vector<watch_kind> kinds;
    for (const stored_event& e : events) kinds.push_back(e.event.kind);
    EXPECT_EQ(kinds, (std::vector<watch_kind>{watch_kind::appeared, watch_kind::appeared, watch_kind::conflict_began,
                                              watch_kind::conflict_ended}));
    EXPECT_EQ(events[0].event.mac, a.mac);
    EXPECT_EQ(events[0].event.at, minute(0));
    ASSERT_TRUE(events[0].event.after);
    EXPECT_TRUE(same(*events[0].event.after, a));
    EXPECT_FALSE(events[0].event.before);
    EXPECT_EQ(events[2].event.field, "id");
    EXPECT_EQ(events[2].event.value, "11");
    EXPECT_EQ(events[2].event.printers, (std::vector<mac_bytes>{a.mac, b.mac}));
    EXPECT_EQ(events[3].event.at, minute(1));
    ASSERT_EQ(journal->watch_events(utc_text(minute(1))).size(), 1u);  // since the second search

    // A new watch from what was kept: no printer appears again, and a gone one comes back.
    watch_list again(1, kept.printers, kept.conflicts);
    const auto next = again.round({a}, minute(2));
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].kind, watch_kind::gone);
    EXPECT_EQ(next[0].mac, b.mac);
}

// A journal of the first schema (changes only) takes the watch's tables and keeps its entries.
TEST(JournalWatch, AnOlderJournalIsBroughtUpToDateWithItsEntries) {
    temporary_folder folder;
    const std::string path = folder / "journal.sqlite";
    {
        auto journal = open_journal(path);
        ASSERT_TRUE(journal);
        journal_change change{journal_kind::parameters, "vornel-cli", printer(11, 101), printer(12, 101), 0};
        ASSERT_TRUE(std::holds_alternative<std::vector<std::int64_t>>(journal->record({change})));
    }
    // Back to how the first schema left it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(
            db,
            "DROP TABLE watched_printer; DROP TABLE standing_conflict; DROP TABLE watch_event; DROP TABLE watch_search;"
            " PRAGMA user_version = 1;",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    EXPECT_TRUE(open_journal(path, true)->watch().printers.empty());  // read as it is: no watch yet
    auto journal = open_journal(path);
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->entries().size(), 1u);
    watch_list watch;
    const auto events = watch.round({printer(12, 101)}, minute(0));
    EXPECT_FALSE(journal->keep_watch(minute(0), watch.printers(), watch.conflicts(), events));
    EXPECT_EQ(journal->watch().printers.size(), 1u);
}

// A search that found nothing and made no event still counts as the last search.
TEST(JournalWatch, KeepsWhenTheLastSearchEndedThoughItFoundNothing) {
    temporary_folder folder;
    const std::string path = folder / "journal.sqlite";
    auto journal = open_journal(path);
    ASSERT_TRUE(journal);
    EXPECT_FALSE(journal->watch().searched);  // no watch ran here yet
    watch_list watch(5);
    EXPECT_FALSE(journal->keep_watch(minute(0), watch.printers(), watch.conflicts(),
                                     watch.round({printer(11, 101)}, minute(0))));
    const auto nothing = watch.round({}, minute(7));
    EXPECT_TRUE(nothing.empty());
    EXPECT_FALSE(journal->keep_watch(minute(7), watch.printers(), watch.conflicts(), nothing));
    const stored_watch kept = journal->watch();
    EXPECT_EQ(kept.searched, minute(7));
    ASSERT_EQ(kept.printers.size(), 1u);
    EXPECT_EQ(kept.printers[0].last_seen, minute(0));
    EXPECT_EQ(kept.printers[0].missed, 1u);
}

// A journal an older watch kept (schema 2, no time of the last search) reads as it is, with the
// newest time it holds, and is brought up to date with its list, events and that time.
TEST(JournalWatch, AnOlderWatchsJournalKeepsItsListAndTakesItsNewestTime) {
    temporary_folder folder;
    const std::string path = folder / "journal.sqlite";
    {
        auto journal = open_journal(path);
        ASSERT_TRUE(journal);
        watch_list watch(1);
        EXPECT_FALSE(journal->keep_watch(minute(0), watch.printers(), watch.conflicts(),
                                         watch.round({printer(11, 101), printer(12, 102)}, minute(0))));
        // Printer 12 went at minute 3.
        EXPECT_FALSE(journal->keep_watch(minute(3), watch.printers(), watch.conflicts(),
                                         watch.round({printer(11, 101)}, minute(3))));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // As schema 2 left it, every printer last seen before minute 3: the newest time is the event's.
    ASSERT_EQ(sqlite3_exec(db,
                           "DROP TABLE watch_search; UPDATE watched_printer SET last_seen = first_seen;"
                           " PRAGMA user_version = 2;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const struct {
        const char* how;
        bool read_only;
    } cases[] = {{"read as it is", true}, {"brought up to date", false}, {"read after", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto journal = open_journal(path, c.read_only);
        ASSERT_TRUE(journal);
        const stored_watch kept = journal->watch();
        EXPECT_EQ(kept.searched, minute(3));
        ASSERT_EQ(kept.printers.size(), 2u);
        EXPECT_TRUE(kept.printers[1].gone);
        EXPECT_EQ(journal->watch_events().size(), 3u);
    }
}

}  // namespace
