// The journal's file before SQLite opens it: there, or created; and an SQLite file at all.
#pragma once

#include <optional>
#include <string>

#include "journal/namespace.h"

namespace vornel::journal {

// Makes sure `path` is a file that may hold a journal: creates it (create_private_file) when it
// is absent and the caller writes; refuses a folder, an absent file when reading, and a file
// that does not start as an SQLite database. Only the first bytes are read, with the system's
// own calls, so that nothing of SQLite's ever touches a foreign file. Why not, when it may not.
std::optional<std::string> check_journal_file(const std::string& path, bool read_only);

}  // namespace vornel::journal
