// The watch's state as Prometheus metrics, in the text format node exporter's textfile
// collector reads.
#pragma once

#include <chrono>
#include <string>

#include "provisioning/journal.h"
#include "provisioning/watch_list.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

// After a search that listed `listed` printers and took `search_time`: how many were listed,
// each printer the watch knows (its MAC address, ID and address, 1 while it answers and 0 once
// gone, and when it last answered), how many are gone, the conflicts standing by field, and the
// changes the journal holds by outcome (a counter: every change made at the site, by any program).
std::string watch_metrics(const watch_list& watch, std::size_t listed, std::chrono::milliseconds search_time,
                          const outcome_counts& changes);

}  // namespace vornel::provisioning
