// Journal entries as rows of the entry table: the statements that write and read them.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

#include "journal/sqlite_journal.h"
#include "journal/namespace.h"

namespace vornel::journal {

// Who recorded a change, where and when.
struct entry_stamp {
    std::string time, user, host;
};

// An INSERT of one change, bound by bind_change.
extern const char* const insert_entry;
// An UPDATE of ?1 outcome and ?2 detail of entry ?3.
extern const char* const settle_entry;
// Every column of the entries, in the order read_entry reads them; ?1 is the earliest time.
extern const std::string entries_since;
// The same columns of entry ?1.
extern const std::string entry_numbered;
// Each outcome's name and how many entries have it.
extern const char* const outcome_totals;

void bind_change(sqlite3_stmt* insert, const entry_stamp& stamp, const journal_change& change);
// The entry in the current row, or nothing when a value does not read back (a file changed by hand).
std::optional<journal_entry> read_entry(sqlite3_stmt* row);
// How an outcome is stored: its name.
void bind_outcome(sqlite3_stmt* statement, int index, journal_outcome outcome);
// The outcome a stored name stands for; nothing for a name no Vornel writes.
std::optional<journal_outcome> stored_outcome(const std::string& name);

}  // namespace vornel::journal
