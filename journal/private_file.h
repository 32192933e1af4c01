// A new file only its owner may read, in folders only its owner may enter: the journal names
// who changed which printer, and that is no one else's business on a shared machine.
#pragma once

#include <optional>
#include <string>

#include "journal/namespace.h"

namespace vornel::journal {

// Creates the folders missing on the way to `path` (mode 0700) and `path` itself, empty (mode
// 0600, or 0660 in a folder shared with its group by its set-group-ID bit), whatever the umask;
// folders already there keep their modes. A file another process
// created meanwhile is left as it is. Why not, when it cannot.
std::optional<std::string> create_private_file(const std::string& path);

}  // namespace vornel::journal
