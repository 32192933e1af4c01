// The few SQLite calls every part of the journal makes: connections, statements, text values.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "journal/connection.h"
#include "journal/namespace.h"

namespace vornel::journal {

struct statement_finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using statement = std::unique_ptr<sqlite3_stmt, statement_finalizer>;

// How long a connection waits for another process's write before giving up.
constexpr int busy_timeout_ms = 5000;

// A connection to an existing file (no SQLITE_OPEN_CREATE: the adapter makes the file itself,
// with its own mode), waiting up to busy_timeout_ms for locks; or SQLite's words for the failure.
std::variant<connection, std::string> open_connection(const std::string& path, int flags);
// A read-only connection that takes the file as unchanging (SQLite's immutable=1): no locks, and
// no -shm or -wal file looked for or made. Only for a file that no program is writing.
std::variant<connection, std::string> open_unchanging(const std::string& path);
// The statement, or nothing (sqlite3_errmsg says why).
statement prepare(sqlite3* db, const char* sql);
// Runs fixed SQL without values; SQLite's words on failure.
std::optional<std::string> run(sqlite3* db, const char* sql);
// Binds a copy of `text` to the parameter `index`.
void bind_text(sqlite3_stmt* statement, int index, const std::string& text);
// Text of a column, empty for NULL.
std::string column_text(sqlite3_stmt* statement, int column);

}  // namespace vornel::journal
