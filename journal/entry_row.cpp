// The entry table's statements, and entries into its rows and back.
#include "journal/entry_row.h"

#include "journal/database.h"
#include "journal/device_columns.h"
#include "journal/namespace.h"

namespace vornel::journal {

// The parameters run 1 to 5 for the stamp, program and kind, 6 to 11 for the settings before, 12
// to 17 for those asked, and 18 for undo_of. Outcome and detail are left out, so the table's
// defaults, 'unknown' and '', stand until settle_entry replaces them.
const char* const insert_entry =
    "INSERT INTO entry (time, user, host, program, kind, before_id, before_ip, before_mac, before_mask, before_gateway,"
    " before_dhcp, asked_id, asked_ip, asked_mac, asked_mask, asked_gateway, asked_dhcp, undo_of)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)";

const char* const settle_entry = "UPDATE entry SET outcome = ?1, detail = ?2 WHERE number = ?3";

namespace {

// read_entry picks columns by position: 0 to 5 up to the kind, 6 to 11 before, 12 to 17 asked,
// then outcome 18, detail 19 and undo_of 20. A column added or moved here must be moved there too.
// This string has to stay defined above the two queries built from it, because globals of one
// source file are initialised in order.
const std::string entry_columns =
    "SELECT number, time, user, host, program, kind, before_id, before_ip, before_mac, before_mask, before_gateway,"
    " before_dhcp, asked_id, asked_ip, asked_mac, asked_mask, asked_gateway, asked_dhcp, outcome, detail, undo_of"
    " FROM entry";

}  // namespace

// Times are compared as text, which gives the order in time because they are all UTC in one
// fixed-width form. The newest entry comes first.
const std::string entries_since = entry_columns + " WHERE time >= ?1 ORDER BY number DESC";
const std::string entry_numbered = entry_columns + " WHERE number = ?1";
// An outcome that no entry has yields no row, so the caller must start from zeros.
const char* const outcome_totals = "SELECT outcome, count(*) FROM entry GROUP BY outcome";

namespace {

// These names are stored and must match the CHECK on the table's kind column, or the INSERT fails.
const char* kind_name(journal_kind kind) { return kind == journal_kind::password ? "password" : "parameters"; }

std::optional<journal_kind> stored_kind(const std::string& name) {
    if (name == kind_name(journal_kind::parameters)) return journal_kind::parameters;
    if (name == kind_name(journal_kind::password)) return journal_kind::password;
    return std::nullopt;
}

}  // namespace

// Searches with the same outcome_name that bind_outcome writes with, so the two directions cannot
// drift apart.
std::optional<journal_outcome> stored_outcome(const std::string& name) {
    for (const journal_outcome outcome : journal_outcomes) {
        if (name == outcome_name(outcome)) return outcome;
    }
    return std::nullopt;
}

void bind_change(sqlite3_stmt* insert, const entry_stamp& stamp, const journal_change& change) {
    bind_text(insert, 1, stamp.time);
    bind_text(insert, 2, stamp.user);
    bind_text(insert, 3, stamp.host);
    bind_text(insert, 4, change.program);
    bind_text(insert, 5, kind_name(change.kind));
    // Takes parameters 6 to 11; the next call starts at 6 + 6 = 12 and ends at 17.
    bind_settings(insert, 6, change.before);
    bind_settings(insert, 6 + settings_columns, change.asked);
    if (change.undo_of != 0) sqlite3_bind_int64(insert, 6 + 2 * settings_columns, change.undo_of);
}

void bind_outcome(sqlite3_stmt* query, int index, journal_outcome outcome) {
    bind_text(query, index, outcome_name(outcome));
}

std::optional<journal_entry> read_entry(sqlite3_stmt* row) {
    const auto kind = stored_kind(column_text(row, 5));
    const auto before = read_settings(row, 6);
    const auto asked = read_settings(row, 6 + settings_columns);
    // 6 + 2 * 6 = 18, the outcome's column; detail and undo_of follow at 19 and 20.
    const int after_settings = 6 + 2 * settings_columns;
    const auto outcome = stored_outcome(column_text(row, after_settings));
    // Checked before anything is built, so a caller gets a whole entry or none.
    if (!kind || !before || !asked || !outcome) return std::nullopt;
    journal_entry entry;
    entry.number = sqlite3_column_int64(row, 0);
    entry.time = column_text(row, 1);
    entry.user = column_text(row, 2);
    entry.host = column_text(row, 3);
    entry.program = column_text(row, 4);
    entry.kind = *kind;
    entry.before = *before;
    entry.asked = *asked;
    entry.outcome = *outcome;
    entry.detail = column_text(row, after_settings + 1);
    entry.undo_of = sqlite3_column_int64(row, after_settings + 2);  // NULL reads as 0
    return entry;
}

}  // namespace vornel::journal
