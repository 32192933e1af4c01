// The journal's schema versions and the steps between them.
#include "journal/schema.h"

#include <iterator>

#include "journal/database.h"
#include "journal/namespace.h"

namespace vornel::journal {

namespace {

// steps[n] brings a journal of schema n to n + 1, setting user_version itself. A new step is
// added at the end; an old one is never changed, since files written by it exist.
constexpr const char* steps[] = {
    // 1: one row per change; addresses and MAC addresses in the forms the list shows.
    R"(
    CREATE TABLE entry (
        number INTEGER PRIMARY KEY AUTOINCREMENT,
        time TEXT NOT NULL,
        user TEXT NOT NULL,
        host TEXT NOT NULL,
        program TEXT NOT NULL,
        kind TEXT NOT NULL CHECK (kind IN ('parameters', 'password')),
        before_id INTEGER NOT NULL,
        before_ip TEXT NOT NULL,
        before_mac TEXT NOT NULL,
        before_mask TEXT NOT NULL,
        before_gateway TEXT NOT NULL,
        before_dhcp INTEGER NOT NULL CHECK (before_dhcp IN (0, 1)),
        asked_id INTEGER NOT NULL,
        asked_ip TEXT NOT NULL,
        asked_mac TEXT NOT NULL,
        asked_mask TEXT NOT NULL,
        asked_gateway TEXT NOT NULL,
        asked_dhcp INTEGER NOT NULL CHECK (asked_dhcp IN (0, 1)),
        outcome TEXT NOT NULL DEFAULT 'unknown'
            CHECK (outcome IN ('unknown', 'confirmed', 'verified', 'refused', 'unanswered', 'send failed')),
        detail TEXT NOT NULL DEFAULT '',
        undo_of INTEGER REFERENCES entry (number)
    );
    CREATE INDEX entry_time ON entry (time);
    PRAGMA application_id = 1450339948;  -- vornel_application_id
    PRAGMA user_version = 1;
    )",
    // 2: the watch's list of printers, the conflicts standing, and every event it saw.
    R"(
    CREATE TABLE watched_printer (
        id INTEGER NOT NULL,
        ip TEXT NOT NULL,
        mac TEXT PRIMARY KEY,
        mask TEXT NOT NULL,
        gateway TEXT NOT NULL,
        dhcp INTEGER NOT NULL,  -- as the printer reported it
        position INTEGER NOT NULL,  -- the order first seen
        first_seen TEXT NOT NULL,
        last_seen TEXT NOT NULL,
        missed INTEGER NOT NULL,
        gone INTEGER NOT NULL CHECK (gone IN (0, 1))
    );
    CREATE TABLE standing_conflict (
        field TEXT NOT NULL,
        value TEXT NOT NULL,
        PRIMARY KEY (field, value)
    );
    CREATE TABLE watch_event (
        number INTEGER PRIMARY KEY AUTOINCREMENT,
        time TEXT NOT NULL,
        kind TEXT NOT NULL
            CHECK (kind IN ('appeared', 'changed', 'gone', 'back', 'conflict began', 'conflict ended')),
        mac TEXT NOT NULL,  -- empty for a conflict
        before_id INTEGER, before_ip TEXT, before_mac TEXT, before_mask TEXT, before_gateway TEXT, before_dhcp INTEGER,
        after_id INTEGER, after_ip TEXT, after_mac TEXT, after_mask TEXT, after_gateway TEXT, after_dhcp INTEGER,
        field TEXT NOT NULL,
        value TEXT NOT NULL,
        printers TEXT NOT NULL  -- a conflict's MAC addresses, separated by spaces
    );
    CREATE INDEX watch_event_time ON watch_event (time);
    PRAGMA user_version = 2;
    )",
    // 3: when the watch last searched, a row of its own so that a search that found nothing counts
    // too; a journal kept by an older watch takes the newest time that one kept.
    R"(
    CREATE TABLE watch_search (
        id INTEGER PRIMARY KEY CHECK (id = 1),
        time TEXT NOT NULL
    );
    INSERT INTO watch_search (id, time)
        SELECT 1, newest FROM (SELECT max(time) AS newest
                               FROM (SELECT last_seen AS time FROM watched_printer UNION ALL
                                     SELECT time FROM watch_event))
        WHERE newest IS NOT NULL;
    PRAGMA user_version = 3;
    )",
};
static_assert(std::size(steps) == schema_version);

std::string unreadable(sqlite3* db, const std::string& path) {
    const int code = sqlite3_errcode(db);
    const bool foreign = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    return path + (foreign ? ": not a Vornel journal: " : ": cannot be read: ") + sqlite3_errmsg(db);
}

// Inside the caller's transaction: every step from the file's schema to this one's.
std::optional<std::string> take_steps(sqlite3* db, const std::string& path) {
    const auto schema = journal_schema(db, path);
    if (const auto* why = std::get_if<std::string>(&schema)) return *why;
    for (int version = std::get<int>(schema); version < schema_version; ++version) {
        if (auto why = run(db, steps[version])) return path + ": cannot be brought up to date: " + *why;
    }
    return std::nullopt;
}

}  // namespace

std::variant<int, std::string> journal_schema(sqlite3* db, const std::string& path) {
    // One statement, so one snapshot: another process may be bringing the file up meanwhile.
    const statement marks = prepare(db,
                                    "SELECT (SELECT application_id FROM pragma_application_id),"
                                    " (SELECT user_version FROM pragma_user_version),"
                                    " (SELECT count(*) FROM sqlite_schema)");
    if (!marks || sqlite3_step(marks.get()) != SQLITE_ROW) return unreadable(db, path);
    const std::int64_t id = sqlite3_column_int64(marks.get(), 0), number = sqlite3_column_int64(marks.get(), 1);
    const std::int64_t objects = sqlite3_column_int64(marks.get(), 2);
    const std::string foreign = path + ": not a Vornel journal: a database of another program";
    if ((id != 0 && id != vornel_application_id) || number < 0) return foreign;
    if (number > schema_version) {
        return path + ": written by a newer Vornel: schema " + std::to_string(number) + ", this one knows " +
               std::to_string(schema_version);
    }
    // Only an empty database may become a journal; anything else without our mark is someone else's.
    if (id == 0 && (number != 0 || objects != 0)) return foreign;
    return static_cast<int>(number);
}

std::optional<std::string> bring_up_to_date(sqlite3* db, const std::string& path) {
    if (auto why = run(db, "BEGIN IMMEDIATE")) return path + ": cannot be written: " + *why;
    auto failure = take_steps(db, path);
    if (!failure) {
        if (auto why = run(db, "COMMIT")) failure = path + ": cannot be written: " + *why;
    }
    if (failure) run(db, "ROLLBACK");
    return failure;
}

}  // namespace vornel::journal
