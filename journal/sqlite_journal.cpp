// Opening the journal's file, and recording, settling and reading its entries.
#include "journal/sqlite_journal.h"

#include <sys/stat.h>

#include <cerrno>

#include "journal/database.h"
#include "journal/entry_row.h"
#include "journal/journal_file.h"
#include "journal/schema.h"
#include "journal/stamp.h"
#include "journal/namespace.h"

namespace vornel::journal {

namespace {

// Write-ahead logging lets readers go on while one process writes, and every writer wait its turn.
std::optional<std::string> log_ahead(sqlite3* db, const std::string& path) {
    const statement mode = prepare(db, "PRAGMA journal_mode = WAL");
    if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW) return path + ": cannot be written: " + sqlite3_errmsg(db);
    const std::string chosen = column_text(mode.get(), 0);
    if (chosen != "wal") return path + ": cannot keep a write-ahead log beside it (journal mode " + chosen + ")";
    return std::nullopt;
}

// An open connection together with the schema found through it; 0 means a database still empty.
struct reader {
    connection db;
    int schema = 0;
};

// A read-only connection and the file's schema. SQLite reads a journal in write-ahead logging
// through a -shm file that it makes beside it when absent, which a folder that takes no files (a
// read-only mount) refuses. Without a -wal file no program has the journal open, so all of it is
// in the file itself, which is then read as unchanging.
std::variant<reader, std::string> open_reader(const std::string& path) {
    auto shared = open_connection(path, SQLITE_OPEN_READONLY);
    if (auto* why = std::get_if<std::string>(&shared)) return path + ": cannot be read: " + *why;
    // SQLite puts off reading the file until the first statement, so a file that opened without
    // complaint may still fail here.
    const auto schema = journal_schema(std::get<connection>(shared).get(), path);
    if (const int* version = std::get_if<int>(&schema))
        return reader{std::move(std::get<connection>(shared)), *version};
    struct stat wal {};
    // With a -wal file present, changes already committed may be missing from the main file, and
    // reading that alone would show an old state. A stat that fails for a reason other than
    // absence proves nothing either, so both cases give up with the first reason. From here on
    // `schema` is known to hold a reason, as the version was returned above.
    if (::stat((path + "-wal").c_str(), &wal) == 0 || errno != ENOENT) return std::get<std::string>(schema);
    auto unchanging = open_unchanging(path);
    if (std::holds_alternative<std::string>(unchanging)) return std::get<std::string>(schema);
    const auto again = journal_schema(std::get<connection>(unchanging).get(), path);
    if (const int* version = std::get_if<int>(&again))
        return reader{std::move(std::get<connection>(unchanging)), *version};
    // The first attempt's reason is reported, not the second's, because it describes the ordinary
    // way of opening the file.
    return std::get<std::string>(schema);
}

}  // namespace

sqlite_journal::sqlite_journal(connection db, std::string path) : db_(std::move(db)), path_(std::move(path)) {}

// Goes from the least intrusive step to the most: the file's first bytes, then a read-only look at
// its schema, and only then, for a writer, a connection that may change it. A reader stops after
// the look.
std::variant<std::unique_ptr<sqlite_journal>, std::string> sqlite_journal::open(const std::string& path,
                                                                                bool read_only) {
    if (path.empty()) return std::string("no place for the journal: set VORNEL_JOURNAL, XDG_STATE_HOME or HOME");
    // For a writer this also creates an absent file, empty, which the look below then sees as
    // schema 0.
    if (auto why = check_journal_file(path, read_only)) return *why;
    // Looked at read-only first, so that nothing is written to a file that is not ours to write.
    auto opened = open_reader(path);
    if (auto* why = std::get_if<std::string>(&opened)) return *why;
    if (read_only) {
        // Schema 0 is an empty database without an entry table, so there is nothing a reader could
        // query. An older schema is opened as it is, since the steps that raise it have to write.
        if (std::get<reader>(opened).schema == 0) return path + ": no journal yet";
        return std::unique_ptr<sqlite_journal>(new sqlite_journal(std::move(std::get<reader>(opened).db), path));
    }
    // The version found by the look is not carried over: bring_up_to_date reads it again under the
    // write lock, as another process may have changed it since.
    std::get<reader>(opened).db.reset();

    auto writer = open_connection(path, SQLITE_OPEN_READWRITE);
    if (auto* why = std::get_if<std::string>(&writer)) return path + ": cannot be written: " + *why;
    sqlite3* db = std::get<connection>(writer).get();
    // SQLite falls back to reading a file it may not write; the journal must be written.
    if (sqlite3_db_readonly(db, "main") == 1) return path + ": read-only: changes cannot be recorded in it";
    // Must come before log_ahead: it confirms once more that the file is a journal before the mode
    // is changed, and it has ended its transaction by then, inside which SQLite would not switch
    // to write-ahead logging.
    if (auto why = bring_up_to_date(db, path)) return *why;
    if (auto why = log_ahead(db, path)) return *why;
    return std::unique_ptr<sqlite_journal>(new sqlite_journal(std::move(std::get<connection>(writer)), path));
}

// Runs `write` between BEGIN and COMMIT; nothing returned from it means success, and a text means
// roll back. IMMEDIATE takes the write lock at the start, so a clash with another writer shows up
// before any work is done. SQLite does not nest BEGIN, so `write` must not call this again.
std::optional<std::string> sqlite_journal::in_transaction(const std::function<std::optional<std::string>()>& write) {
    sqlite3* db = db_.get();
    if (auto why = run(db, "BEGIN IMMEDIATE")) return why;
    auto failure = write();
    if (!failure) failure = run(db, "COMMIT");
    // Also needed after a failed COMMIT, which can leave the transaction open and make the next
    // BEGIN fail. The reason is already held in `failure`, so the rollback cannot overwrite it.
    if (failure) run(db, "ROLLBACK");
    return failure;
}

// Records all the changes or none. On success the numbers are in the order of the changes, so
// numbers[i] is what settle later needs for changes[i].
std::variant<std::vector<std::int64_t>, std::string> sqlite_journal::record(
    const std::vector<journal_change>& changes) {
    sqlite3* db = db_.get();
    std::vector<std::int64_t> numbers;
    numbers.reserve(changes.size());
    // Taken once, before the transaction, so that all changes of one call carry the same time,
    // user and host.
    const entry_stamp stamp{utc_now_text(), user_name(), host_name()};
    const auto failure = in_transaction([&]() -> std::optional<std::string> {
        const statement insert = prepare(db, insert_entry);
        if (!insert) return sqlite3_errmsg(db);
        for (const journal_change& change : changes) {
            sqlite3_reset(insert.get());
            bind_change(insert.get(), stamp, change);
            if (sqlite3_step(insert.get()) != SQLITE_DONE) return sqlite3_errmsg(db);
            // The table's number is its INTEGER PRIMARY KEY and thus the rowid; it has to be read
            // before the next insert on this connection replaces it.
            numbers.push_back(sqlite3_last_insert_rowid(db));
        }
        return std::nullopt;
    });
    // Numbers gathered before the failure belong to rows that were rolled back, so they are
    // dropped.
    if (failure) return path_ + ": the change cannot be recorded: " + *failure;
    return numbers;
}

// Overwrites the outcome and detail of entries that record has numbered, in one transaction: if
// one update fails, all the entries keep what they had.
std::optional<std::string> sqlite_journal::settle(const std::vector<journal_settlement>& outcomes) {
    sqlite3* db = db_.get();
    const auto failure = in_transaction([&]() -> std::optional<std::string> {
        const statement update = prepare(db, settle_entry);
        if (!update) return sqlite3_errmsg(db);
        for (const journal_settlement& s : outcomes) {
            // A statement that has been stepped must be reset before SQLite accepts new bindings;
            // all three parameters are then bound afresh.
            sqlite3_reset(update.get());
            bind_outcome(update.get(), 1, s.outcome);
            bind_text(update.get(), 2, s.detail);
            sqlite3_bind_int64(update.get(), 3, s.entry);
            if (sqlite3_step(update.get()) != SQLITE_DONE) return sqlite3_errmsg(db);
        }
        return std::nullopt;
    });
    if (failure) return path_ + ": the outcomes cannot be recorded, so their entries stay \"unknown\": " + *failure;
    return std::nullopt;
}

// Gives the entries from `since` on, that time included, newest first. Rows that do not read back
// are passed over, and a query that cannot be prepared gives an empty list.
std::vector<journal_entry> sqlite_journal::entries(const std::string& since) const {
    std::vector<journal_entry> found;
    const statement query = prepare(db_.get(), entries_since.c_str());
    if (!query) return found;
    bind_text(query.get(), 1, since);
    while (sqlite3_step(query.get()) == SQLITE_ROW) {
        if (auto entry = read_entry(query.get())) found.push_back(std::move(*entry));
    }
    return found;
}

// Counts by outcome alone, so a row that entries() passes over for some other damaged value is
// still counted here.
outcome_counts sqlite_journal::outcomes() const {
    outcome_counts counts{};
    const statement query = prepare(db_.get(), outcome_totals);
    if (!query) return counts;
    while (sqlite3_step(query.get()) == SQLITE_ROW) {
        // The outcome's enum value is its index in the counts; a stored name that is not
        // recognised is left out.
        if (const auto outcome = stored_outcome(column_text(query.get(), 0)))
            counts[static_cast<std::size_t>(*outcome)] = sqlite3_column_int64(query.get(), 1);
    }
    return counts;
}

std::optional<std::string> sqlite_journal::keep_watch(wall_time searched, const std::vector<watched_printer>& printers,
                                                      const std::vector<standing_conflict>& conflicts,
                                                      const std::vector<watch_event>& events) {
    // The printers, conflicts and events go into one transaction, so that a failure cannot keep
    // the events of a search without the list that belongs to them.
    const auto failure = in_transaction([&] { return write_watch(db_.get(), searched, printers, conflicts, events); });
    if (failure) return path_ + ": the watch's list cannot be kept: " + *failure;
    return std::nullopt;
}

stored_watch sqlite_journal::watch() const { return read_watch(db_.get()); }

std::vector<stored_event> sqlite_journal::watch_events(const std::string& since, std::int64_t after) const {
    return read_events(db_.get(), since, after);
}

// Nothing comes back for an unknown number, for a row that does not read back, and for a query
// that fails.
std::optional<journal_entry> sqlite_journal::entry(std::int64_t number) const {
    const statement query = prepare(db_.get(), entry_numbered.c_str());
    if (!query) return std::nullopt;
    sqlite3_bind_int64(query.get(), 1, number);
    if (sqlite3_step(query.get()) != SQLITE_ROW) return std::nullopt;
    return read_entry(query.get());
}

}  // namespace vornel::journal
