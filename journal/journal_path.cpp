// Where the journal lives, from the environment.
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "journal/sqlite_journal.h"
#include "journal/namespace.h"

namespace vornel::journal {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string home_folder() {
    if (std::string home = variable("HOME"); !home.empty()) return home;
    const passwd* entry = ::getpwuid(::geteuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// Whether this user may read and write the site's journal: the file, and its folder, where
// SQLite keeps its write-ahead log beside it.
bool site_journal_usable() {
    const std::string folder = std::filesystem::path(site_journal).parent_path();
    return ::faccessat(AT_FDCWD, site_journal, R_OK | W_OK, AT_EACCESS) == 0 &&
           ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

std::optional<std::string> journal_path() {
    if (const std::string chosen = variable("VORNEL_JOURNAL"); !chosen.empty()) {
        if (chosen == "off") return std::nullopt;
        return chosen;
    }
    if (site_journal_usable()) return std::string(site_journal);
    // A relative XDG_STATE_HOME is to be ignored, by the XDG base directory rules.
    if (const std::string state = variable("XDG_STATE_HOME"); state.starts_with('/')) {
        return state + "/vornel/journal.sqlite";
    }
    const std::string home = home_folder();
    if (home.empty()) return std::string();
    return home + "/.local/state/vornel/journal.sqlite";
}

}  // namespace vornel::journal
