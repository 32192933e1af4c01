// Short, printable quotations of what a user gave, for error messages.
#pragma once

#include <cstddef>
#include <string>

#include "provisioning/namespace.h"

namespace vornel::provisioning {

inline constexpr std::size_t excerpt_length = 40;

// `text` (bytes in the locale's codeset) as UTF-8 for a message: at most excerpt_length
// characters, then "…" when there was more. Control characters, and bytes that are not text
// in the codeset, are shown as \xNN (four characters, never cut), so a quoted value can neither
// flood a terminal nor move its cursor.
std::string excerpt(const std::string& text);

}  // namespace vornel::provisioning
