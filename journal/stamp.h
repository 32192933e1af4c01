// Who recorded a change, where and when: stamped by the journal, not told by the caller.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "journal/namespace.h"

namespace vornel::journal {

// Now, in UTC: "2026-12-16T10:27:21Z".
std::string utc_now_text();
// A time in that form, and back; nothing for a text not in it.
std::string utc_text(std::chrono::sys_seconds at);
std::optional<std::chrono::sys_seconds> utc_time(const std::string& text);
// The effective user's login name; $USER when the user database has none; the number last.
std::string user_name();
// This machine's host name; empty when the system has none.
std::string host_name();

}  // namespace vornel::journal
