// Where the journal lives, from the environment.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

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

}  // namespace

std::optional<std::string> journal_path() {
    if (const std::string chosen = variable("VORNEL_JOURNAL"); !chosen.empty()) {
        if (chosen == "off") return std::nullopt;
        return chosen;
    }
    // A relative XDG_STATE_HOME is to be ignored, by the XDG base directory rules.
    if (const std::string state = variable("XDG_STATE_HOME"); state.starts_with('/')) {
        return state + "/vornel/journal.sqlite";
    }
    const std::string home = home_folder();
    if (home.empty()) return std::string();
    return home + "/.local/state/vornel/journal.sqlite";
}

}  // namespace vornel::journal
