// The journal's table, its version, and the steps that bring an older file up to this one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "journal/namespace.h"

struct sqlite3;

namespace vornel::journal {

// The schema this Vornel reads and writes, kept in PRAGMA user_version; a new, empty file is 0.
constexpr int schema_version = 3;
// What PRAGMA application_id holds in every Vornel journal, telling it from other databases.
constexpr std::int64_t vornel_application_id = 0x56726E6C;  // "Vrnl"

// The schema of the journal behind `db`, or why it is no journal this Vornel may use: another
// program's database, one written by a newer Vornel, or a file SQLite cannot read. `path`
// names the file in the reason.
std::variant<int, std::string> journal_schema(sqlite3* db, const std::string& path);

// Brings the journal up to schema_version in one transaction, looking at it again inside it
// since another process may have brought it up (or written it) meanwhile; why not, on failure.
std::optional<std::string> bring_up_to_date(sqlite3* db, const std::string& path);

}  // namespace vornel::journal
