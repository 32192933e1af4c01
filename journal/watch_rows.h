// The watch's list, its standing conflicts and its events as rows of the journal's tables.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "provisioning/watch_list.h"
#include "journal/namespace.h"

namespace vornel::journal {

// What a watch keeps between searches, as the journal gives it back.
struct stored_watch {
    std::optional<wall_time> searched;      // when the last search ended; none before the first
    std::vector<watched_printer> printers;  // in the order first seen
    std::vector<standing_conflict> conflicts;
};

// One event of the watch as the journal gives it back, numbered in the order kept.
struct stored_event {
    std::int64_t number = 0;
    watch_event event;
};

// Keeps the time of the search that ended at `searched`, replaces the list and the standing
// conflicts with these, and adds the events: within the caller's transaction. Why not, if not.
std::optional<std::string> write_watch(sqlite3* db, wall_time searched, const std::vector<watched_printer>& printers,
                                       const std::vector<standing_conflict>& conflicts,
                                       const std::vector<watch_event>& events);
// The list and conflicts kept; empty from a journal that never watched. Rows that do not read
// back (a file changed by hand) are left out.
stored_watch read_watch(sqlite3* db);
// The events kept from `since` (a time as the journal writes it, or a date; empty: all) and
// numbered above `after`, oldest first.
std::vector<stored_event> read_events(sqlite3* db, const std::string& since, std::int64_t after = 0);

}  // namespace vornel::journal
