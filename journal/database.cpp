// SQLite connections and statements for the journal.
#include "journal/database.h"

void connection_closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

std::variant<connection, std::string> open_connection(const std::string& path, int flags) {
    sqlite3* raw = nullptr;
    // SQLite reads names that start with "file:" as URIs; a path is always a path.
    const std::string name = path.starts_with("file:") ? "./" + path : path;
    const int code = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    connection db(raw);
    if (code != SQLITE_OK) return std::string(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code));
    sqlite3_busy_timeout(db.get(), busy_timeout_ms);
    return db;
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

void bind_text(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string column_text(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}
