// The watch's list across searches.
#include "provisioning/watch_list.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "provisioning/conflicts.h"
#include "provisioning/printer_index.h"

namespace vornel::provisioning {

namespace {

bool same_settings(const device_info& a, const device_info& b) { return a.equals(b) && a.dhcp == b.dhcp; }

}  // namespace

const char* watch_kind_name(watch_kind kind) {
    switch (kind) {
    case watch_kind::appeared: return "appeared";
    case watch_kind::changed: return "changed";
    case watch_kind::gone: return "gone";
    case watch_kind::back: return "back";
    case watch_kind::conflict_began: return "conflict began";
    case watch_kind::conflict_ended: return "conflict ended";
    }
    return "";
}

watch_list::watch_list(unsigned searches, std::vector<watched_printer> stored, std::vector<standing_conflict> conflicts)
    : gone_after(std::max(searches, 1u)), watched(std::move(stored)), standing(std::move(conflicts)) {}

std::vector<watch_event> watch_list::round(const std::vector<device_info>& found, wall_time at) {
    std::vector<watch_event> events;
    // The watched printers by MAC address, for a site of thousands.
    std::unordered_map<std::uint64_t, std::size_t> by_mac;
    by_mac.reserve(watched.size() + found.size());
    for (std::size_t i = 0; i < watched.size(); ++i) by_mac.emplace(name_key({watched[i].record.mac}).second, i);
    std::vector<bool> answered(watched.size() + found.size(), false);
    for (const device_info& record : found) {
        const std::uint64_t key = name_key({record.mac}).second;
        const auto [it, added] = by_mac.emplace(key, watched.size());
        if (added) {
            watched.push_back({record, at, at, 0, false});
            answered[it->second] = true;
            events.push_back({.kind = watch_kind::appeared, .at = at, .mac = record.mac, .after = record});
            continue;
        }
        if (answered[it->second]) continue;  // a second device with this MAC: a conflict
        answered[it->second] = true;
        watched_printer& p = watched[it->second];
        if (p.gone)
            events.push_back(
                {.kind = watch_kind::back, .at = at, .mac = record.mac, .before = p.record, .after = record});
        else if (!same_settings(p.record, record))
            events.push_back(
                {.kind = watch_kind::changed, .at = at, .mac = record.mac, .before = p.record, .after = record});
        p.record = record;
        p.last_seen = at;
        p.missed = 0;
        p.gone = false;
    }
    for (std::size_t i = 0; i < watched.size(); ++i) {
        watched_printer& p = watched[i];
        if (answered[i] || p.gone) continue;
        if (++p.missed < gone_after) continue;
        p.gone = true;
        events.push_back({.kind = watch_kind::gone, .at = at, .mac = p.record.mac, .before = p.record});
    }
    std::vector<standing_conflict> now;
    std::vector<watch_event> begun;
    for (const conflict& c : find_conflicts(found)) {
        now.push_back({c.field, c.value});
        if (std::find(standing.begin(), standing.end(), now.back()) != standing.end()) continue;
        watch_event e{.kind = watch_kind::conflict_began, .at = at, .field = c.field, .value = c.value};
        for (const std::size_t i : c.printers) e.printers.push_back(found[i].mac);
        begun.push_back(std::move(e));
    }
    for (const standing_conflict& c : standing)
        if (std::find(now.begin(), now.end(), c) == now.end())
            events.push_back({.kind = watch_kind::conflict_ended, .at = at, .field = c.field, .value = c.value});
    std::move(begun.begin(), begun.end(), std::back_inserter(events));
    standing = std::move(now);
    return events;
}

}  // namespace vornel::provisioning
