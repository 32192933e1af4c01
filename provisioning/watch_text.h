// The watch's stored list in words for a person: each printer's state, the conflicts it stands
// in, and how long ago the list was searched.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "provisioning/watch_list.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

// "answering" (it answered the last search), "missed N" (the searches in a row since it last
// did) or "gone".
std::string watch_state_text(const watched_printer& printer);

// The fields of the standing conflicts the printer stands in, in the conflicts' order: "ip, id";
// empty for none. Only a printer that answered the last search can: the conflicts are that
// search's.
std::string conflict_marks(const watched_printer& printer, const std::vector<standing_conflict>& conflicts);

// The time from `searched` to `now`, none when the clock now reads earlier (set back, or another
// machine's).
std::chrono::seconds watch_age(wall_time searched, wall_time now);
// That age for a person, to the unit that matters: "just now", "42 s ago", "3 min ago",
// "5 h ago", "2 days ago".
std::string age_text(std::chrono::seconds age);

}  // namespace vornel::provisioning
