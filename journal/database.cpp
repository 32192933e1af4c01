// SQLite connections and statements for the journal.
#include "journal/database.h"

#include <string_view>

#include "journal/namespace.h"

namespace vornel::journal {

void connection_closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

namespace {

std::variant<connection, std::string> open_connection_named(const std::string& name, int flags) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    connection db(raw);
    if (code != SQLITE_OK) return std::string(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code));
    sqlite3_busy_timeout(db.get(), busy_timeout_ms);
    return db;
}

}  // namespace

std::variant<connection, std::string> open_connection(const std::string& path, int flags) {
    // SQLite reads names that start with "file:" as URIs; a path is always a path.
    return open_connection_named(path.starts_with("file:") ? "./" + path : path, flags);
}

std::variant<connection, std::string> open_unchanging(const std::string& path) {
    // The path as a URI's path: every byte but unreserved ones and slashes percent-encoded, so
    // that '?', '#' and '%' in a name stay part of it; an absolute path after an empty authority.
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    constexpr char hex[] = "0123456789ABCDEF";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string_view("-._~/").find(c) != std::string_view::npos;
        if (plain) {
            uri += c;
        } else {
            uri.append(1, '%').append(1, hex[byte >> 4]).append(1, hex[byte & 15]);
        }
    }
    return open_connection_named(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return statement(raw);
}

std::optional<std::string> run(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return std::string(sqlite3_errmsg(db));
    return std::nullopt;
}

void bind_text(sqlite3_stmt* query, int index, const std::string& text) {
    sqlite3_bind_text(query, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string column_text(sqlite3_stmt* query, int column) {
    const auto* text = sqlite3_column_text(query, column);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

}  // namespace vornel::journal
