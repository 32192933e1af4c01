// The watch's events as JSON and as words.
#include "watch_output.h"

#include <cstdio>

#include "journal/stamp.h"
#include "output.h"
#include "provisioning/record_text.h"
#include "namespace.h"

namespace vornel::cli {

namespace {

// What a printer's event says beyond its kind and MAC address.
std::string printer_detail(const watch_event& e) {
    // Differences need both records. Any other event is summed up by its later record, or by the
    // earlier one when there is no later, so at least one of the two must be set.
    if (e.kind == watch_kind::changed && e.before && e.after) return differences(*e.before, *e.after);
    return record_summary(e.after ? *e.after : *e.before);
}

}  // namespace

nlohmann::ordered_json event_json(const watch_event& e) {
    nlohmann::ordered_json line{{"time", utc_text(e.at)}, {"event", watch_kind_name(e.kind)}};
    if (of_conflict(e.kind)) {
        nlohmann::ordered_json sharing = nlohmann::ordered_json::array();
        for (const mac_bytes& mac : e.printers) sharing.push_back(mac_text(mac));
        line["field"] = e.field;
        line["value"] = e.value;
        if (e.kind == watch_kind::conflict_began) line["printers"] = sharing;
    } else {
        line["mac"] = mac_text(e.mac);
        // An absent record leaves its key out altogether instead of printing null, so a reader
        // tests for the key.
        if (e.before) line["before"] = record_json(e.before);
        if (e.after) line["after"] = record_json(e.after);
    }
    return line;
}

std::string event_words(const watch_event& e) {
    std::string text = utc_text(e.at) + " " + watch_kind_name(e.kind) + " ";
    if (of_conflict(e.kind)) {
        text += e.field + " " + e.value;
        for (std::size_t i = 0; i < e.printers.size(); ++i)
            text.append(i ? ", " : ": ").append(mac_text(e.printers[i]));
    } else {
        // A change names its printer before what differs; the others' summary holds the MAC.
        if (e.kind == watch_kind::changed && e.before && e.after) text += mac_text(e.mac) + " ";
        text += printer_detail(e);
    }
    return text;
}

void print_event(output_format format, const watch_event& e) {
    if (format == output_format::json)
        print_json(event_json(e));
    else
        std::printf("%s\n", event_words(e).c_str());
}

// The order must match the cells that event_cells returns. The header's extern declaration gives
// this const external linkage, so other sources can use it.
const std::vector<std::string> event_columns{"time", "event", "mac", "detail"};

std::vector<std::string> event_cells(const watch_event& e) {
    // Both kinds of event fill four cells, so rows of either kind fit the same columns: a conflict
    // puts its printers under "mac" and its field and value under "detail".
    if (!of_conflict(e.kind)) return {utc_text(e.at), watch_kind_name(e.kind), mac_text(e.mac), printer_detail(e)};
    std::string sharing;
    for (const mac_bytes& mac : e.printers) sharing.append(sharing.empty() ? "" : " ").append(mac_text(mac));
    return {utc_text(e.at), watch_kind_name(e.kind), sharing, e.field + " " + e.value};
}

}  // namespace vornel::cli
