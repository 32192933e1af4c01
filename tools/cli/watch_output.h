// A watch's event as vornel-cli prints it, the same for `watch` and `history --events`.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "output.h"
#include "provisioning/watch_list.h"
#include "namespace.h"

namespace vornel::cli {

// {"time", "event", "mac", "before", "after"} for a printer's event, {"time", "event", "field",
// "value", "printers"} for a conflict's ("printers" only when it began).
nlohmann::ordered_json event_json(const watch_event& e);
// One line for a person or a log: "2027-01-04T12:01:07Z changed 00-1A-2B-3C-4D-01 id 1 -> 41".
std::string event_words(const watch_event& e);
// One line an event on standard output: its JSON for --format json, else its words.
void print_event(output_format format, const watch_event& e);
// The columns of event_cells, for CSV and TSV.
extern const std::vector<std::string> event_columns;
// time, event, mac (a conflict's printers separated by spaces), and what the event says of them.
std::vector<std::string> event_cells(const watch_event& e);

}  // namespace vornel::cli
