// Rows of the watch's tables.
#include "journal/watch_rows.h"

#include <sstream>

#include "journal/database.h"
#include "journal/device_columns.h"
#include "journal/stamp.h"
#include "protocol/text_forms.h"
#include "provisioning/record_text.h"

namespace vornel::journal {

namespace {

std::optional<watch_kind> kind_named(const std::string& name) {
    for (const watch_kind kind : watch_kinds)
        if (name == watch_kind_name(kind)) return kind;
    return std::nullopt;
}

std::optional<mac_bytes> stored_mac(const std::string& text) {
    return typed_text_to_mac(std::wstring(text.begin(), text.end()));
}

void bind_optional_settings(sqlite3_stmt* insert, int first, const std::optional<device_info>& record) {
    if (record) {
        bind_settings(insert, first, *record);
        return;
    }
    for (int i = 0; i < settings_columns; ++i) sqlite3_bind_null(insert, first + i);
}

const char* const insert_printer =
    "INSERT INTO watched_printer (id, ip, mac, mask, gateway, dhcp, position, first_seen, last_seen, missed, gone)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const keep_search = "INSERT OR REPLACE INTO watch_search (id, time) VALUES (1, ?)";
const char* const insert_conflict = "INSERT INTO standing_conflict (field, value) VALUES (?, ?)";
const char* const insert_event =
    "INSERT INTO watch_event (time, kind, mac, before_id, before_ip, before_mac, before_mask, before_gateway,"
    " before_dhcp, after_id, after_ip, after_mac, after_mask, after_gateway, after_dhcp, field, value, printers)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// When the last search ended. A journal of an older schema, read as it is, has no row for it: the
// newest time its list and events hold is the nearest it knows.
std::optional<wall_time> read_searched(sqlite3* db) {
    statement query = prepare(db, "SELECT time FROM watch_search");
    if (!query)
        query = prepare(db,
                        "SELECT max(time) FROM (SELECT last_seen AS time FROM watched_printer UNION ALL"
                        " SELECT time FROM watch_event)");
    if (!query || sqlite3_step(query.get()) != SQLITE_ROW) return std::nullopt;
    return utc_time(column_text(query.get(), 0));
}

}  // namespace

std::optional<std::string> write_watch(sqlite3* db, wall_time searched, const std::vector<watched_printer>& printers,
                                       const std::vector<standing_conflict>& conflicts,
                                       const std::vector<watch_event>& events) {
    if (auto why = run(db, "DELETE FROM watched_printer; DELETE FROM standing_conflict")) return why;
    const statement search = prepare(db, keep_search);
    const statement printer = prepare(db, insert_printer);
    const statement conflict = prepare(db, insert_conflict);
    const statement event = prepare(db, insert_event);
    if (!search || !printer || !conflict || !event) return std::string(sqlite3_errmsg(db));
    bind_text(search.get(), 1, utc_text(searched));
    if (sqlite3_step(search.get()) != SQLITE_DONE) return std::string(sqlite3_errmsg(db));
    for (std::size_t i = 0; i < printers.size(); ++i) {
        const watched_printer& p = printers[i];
        sqlite3_reset(printer.get());
        bind_settings(printer.get(), 1, p.record, true);
        sqlite3_bind_int64(printer.get(), 7, static_cast<sqlite3_int64>(i));
        bind_text(printer.get(), 8, utc_text(p.first_seen));
        bind_text(printer.get(), 9, utc_text(p.last_seen));
        sqlite3_bind_int64(printer.get(), 10, p.missed);
        sqlite3_bind_int(printer.get(), 11, p.gone ? 1 : 0);
        if (sqlite3_step(printer.get()) != SQLITE_DONE) return std::string(sqlite3_errmsg(db));
    }
    for (const standing_conflict& c : conflicts) {
        sqlite3_reset(conflict.get());
        bind_text(conflict.get(), 1, c.field);
        bind_text(conflict.get(), 2, c.value);
        if (sqlite3_step(conflict.get()) != SQLITE_DONE) return std::string(sqlite3_errmsg(db));
    }
    for (const watch_event& e : events) {
        const bool of_printer = !of_conflict(e.kind);
        std::string sharing;
        for (const mac_bytes& mac : e.printers) {
            if (!sharing.empty()) sharing += ' ';
            sharing += mac_text(mac);
        }
        sqlite3_reset(event.get());
        bind_text(event.get(), 1, utc_text(e.at));
        bind_text(event.get(), 2, watch_kind_name(e.kind));
        bind_text(event.get(), 3, of_printer ? mac_text(e.mac) : std::string());
        bind_optional_settings(event.get(), 4, e.before);
        bind_optional_settings(event.get(), 4 + settings_columns, e.after);
        bind_text(event.get(), 16, e.field);
        bind_text(event.get(), 17, e.value);
        bind_text(event.get(), 18, sharing);
        if (sqlite3_step(event.get()) != SQLITE_DONE) return std::string(sqlite3_errmsg(db));
    }
    return std::nullopt;
}

stored_watch read_watch(sqlite3* db) {
    stored_watch kept;
    kept.searched = read_searched(db);
    const statement printers = prepare(db,
                                       "SELECT id, ip, mac, mask, gateway, dhcp, first_seen, last_seen, missed, gone"
                                       " FROM watched_printer ORDER BY position");
    while (printers && sqlite3_step(printers.get()) == SQLITE_ROW) {
        const auto record = read_settings(printers.get(), 0, true);
        const auto first = utc_time(column_text(printers.get(), 6));
        const auto last = utc_time(column_text(printers.get(), 7));
        const std::int64_t missed = sqlite3_column_int64(printers.get(), 8);
        if (!record || !first || !last || missed < 0) continue;
        kept.printers.push_back(
            {*record, *first, *last, static_cast<unsigned>(missed), sqlite3_column_int(printers.get(), 9) == 1});
    }
    const statement conflicts = prepare(db, "SELECT field, value FROM standing_conflict ORDER BY rowid");
    while (conflicts && sqlite3_step(conflicts.get()) == SQLITE_ROW)
        kept.conflicts.push_back({column_text(conflicts.get(), 0), column_text(conflicts.get(), 1)});
    return kept;
}

std::vector<stored_event> read_events(sqlite3* db, const std::string& since, std::int64_t after) {
    std::vector<stored_event> found;
    const statement query = prepare(db,
                                    "SELECT number, time, kind, mac, before_id, before_ip, before_mac, before_mask,"
                                    " before_gateway, before_dhcp, after_id, after_ip, after_mac, after_mask,"
                                    " after_gateway, after_dhcp, field, value, printers FROM watch_event"
                                    " WHERE time >= ?1 AND number > ?2 ORDER BY number");
    if (!query) return found;
    bind_text(query.get(), 1, since);
    sqlite3_bind_int64(query.get(), 2, after);
    while (sqlite3_step(query.get()) == SQLITE_ROW) {
        stored_event kept;
        kept.number = sqlite3_column_int64(query.get(), 0);
        const auto at = utc_time(column_text(query.get(), 1));
        const auto kind = kind_named(column_text(query.get(), 2));
        if (!at || !kind) continue;
        watch_event& e = kept.event;
        e.kind = *kind;
        e.at = *at;
        if (const auto mac = stored_mac(column_text(query.get(), 3))) e.mac = *mac;
        e.before = read_settings(query.get(), 4);
        e.after = read_settings(query.get(), 4 + settings_columns);
        e.field = column_text(query.get(), 16);
        e.value = column_text(query.get(), 17);
        std::istringstream sharing(column_text(query.get(), 18));
        for (std::string mac; sharing >> mac;)
            if (const auto parsed = stored_mac(mac)) e.printers.push_back(*parsed);
        found.push_back(std::move(kept));
    }
    return found;
}

}  // namespace vornel::journal
