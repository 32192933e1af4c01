// Metrics of the watch.
#include "provisioning/watch_metrics.h"

#include <array>
#include <cstdio>

#include "provisioning/record_text.h"

namespace vornel::provisioning {

namespace {

// A label's value as the text format wants it: backslash, double quote and line feed escaped.
std::string label_value(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\' || c == '"') escaped += '\\';
        if (c == '\n') {
            escaped += "\\n";
            continue;
        }
        escaped += c;
    }
    return escaped;
}

void family(std::string& out, const char* name, const char* help) {
    out.append("# HELP ").append(name).append(" ").append(help).append("\n");
    out.append("# TYPE ").append(name).append(" gauge\n");
}

}  // namespace

std::string watch_metrics(const watch_list& watch, std::size_t listed, std::chrono::milliseconds search_time,
                          const outcome_counts& changes) {
    std::string out;
    family(out, "vornel_printers", "Printers the last search listed.");
    out.append("vornel_printers ").append(std::to_string(listed)).append("\n");
    family(out, "vornel_printer_info",
           "A printer the watch knows, by its MAC address, with its ID and IP address: 1 while it answers, 0 once "
           "gone.");
    std::size_t gone = 0;
    for (const watched_printer& p : watch.printers()) {
        gone += p.gone ? 1 : 0;
        out.append("vornel_printer_info{mac=\"")
            .append(label_value(mac_text(p.record.mac)))
            .append("\",id=\"")
            .append(std::to_string(p.record.id))
            .append("\",ip=\"")
            .append(label_value(ip_text(p.record.ip)))
            .append("\"} ")
            .append(p.gone ? "0" : "1")
            .append("\n");
    }
    family(out, "vornel_printer_last_seen_seconds", "When the printer last answered, in seconds since the epoch.");
    for (const watched_printer& p : watch.printers())
        out.append("vornel_printer_last_seen_seconds{mac=\"")
            .append(label_value(mac_text(p.record.mac)))
            .append("\"} ")
            .append(std::to_string(p.last_seen.time_since_epoch().count()))
            .append("\n");
    family(out, "vornel_printers_gone", "Printers that missed as many searches in a row as the watch allows.");
    out.append("vornel_printers_gone ").append(std::to_string(gone)).append("\n");
    family(out, "vornel_conflicts", "Values that several printers share, by field.");
    for (const char* field : {"ip", "mac", "id"}) {
        std::size_t count = 0;
        for (const standing_conflict& c : watch.conflicts()) count += c.field == field ? 1 : 0;
        out.append("vornel_conflicts{field=\"").append(field).append("\"} ").append(std::to_string(count)).append("\n");
    }
    family(out, "vornel_search_duration_seconds", "How long the last search took.");
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", static_cast<double>(search_time.count()) / 1000.0);
    out.append("vornel_search_duration_seconds ").append(seconds).append("\n");
    // A gauge, not a counter: an entry still "unknown" moves to its outcome once it settles.
    family(out, "vornel_changes", "Changes the journal holds, by outcome.");
    for (const journal_outcome outcome : journal_outcomes)
        out.append("vornel_changes{outcome=\"")
            .append(outcome_name(outcome))
            .append("\"} ")
            .append(std::to_string(changes[static_cast<std::size_t>(outcome)]))
            .append("\n");
    return out;
}

}  // namespace vornel::provisioning
