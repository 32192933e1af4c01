// What a site's watch knows of its printers between searches: when each was first and last
// seen, which are gone, which conflict, and the events each search's answers make of that.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "registry/device_info.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

// Wall-clock time, as the journal stores it: the watch outlives a process, unlike a `moment`.
using wall_time = std::chrono::sys_seconds;

enum class watch_kind { appeared, changed, gone, back, conflict_began, conflict_ended };
inline constexpr std::array<watch_kind, 6> watch_kinds{watch_kind::appeared,       watch_kind::changed,
                                                       watch_kind::gone,           watch_kind::back,
                                                       watch_kind::conflict_began, watch_kind::conflict_ended};
// Its name as the journal stores it and vornel-cli prints it: "appeared" … "conflict ended".
const char* watch_kind_name(watch_kind kind);
// A conflict's event, which names a shared value; the others name a printer.
inline bool of_conflict(watch_kind kind) {
    return kind == watch_kind::conflict_began || kind == watch_kind::conflict_ended;
}

struct watch_event {
    watch_kind kind = watch_kind::appeared;
    wall_time at{};
    // The printer, by its MAC address: appeared, changed, gone and back.
    mac_bytes mac{};
    std::optional<device_info> before = {};  // changed, gone, back: as it was last seen
    std::optional<device_info> after = {};   // appeared, changed, back: as it answers now
    // A conflict: the field ("ip", "mac" or "id"), the shared value as it is shown, and the MAC
    // addresses of the printers sharing it, in the order they answered.
    std::string field = {};
    std::string value = {};
    std::vector<mac_bytes> printers = {};
};

struct watched_printer {
    device_info record;  // as it last answered
    wall_time first_seen{};
    wall_time last_seen{};
    unsigned missed = 0;  // searches in a row it did not answer
    bool gone = false;
};

// A conflict still standing: its field and value, as find_conflicts names them.
struct standing_conflict {
    std::string field;
    std::string value;
    bool operator==(const standing_conflict&) const = default;
};

// Fed each search's printers with the time the search ended, it hands back that search's
// events. Sans-I/O: the front end searches, keeps the list where it likes and writes the events.
// Printers are named by their MAC address; two answering with one MAC address are one printer
// of the list (the first of them) and a conflict.
class watch_list {
public:
    // `gone_after`: the searches in a row a printer may miss before it is gone (at least 1).
    // `stored` and `conflicts`: what an earlier watch kept, so first-seen times and standing
    // conflicts carry over a restart.
    explicit watch_list(unsigned gone_after = 3, std::vector<watched_printer> stored = {},
                        std::vector<standing_conflict> conflicts = {});

    // One search's answers, in the order they came. Events in this order: each answering
    // printer's (appeared, back or changed) in the order found, those gone in the list's order,
    // then conflicts ended and begun, by field and value.
    std::vector<watch_event> round(const std::vector<device_info>& found, wall_time at);

    // Every printer ever seen, in the order first seen.
    const std::vector<watched_printer>& printers() const { return watched; }
    const std::vector<standing_conflict>& conflicts() const { return standing; }

private:
    unsigned gone_after;
    std::vector<watched_printer> watched;
    std::vector<standing_conflict> standing;
};

}  // namespace vornel::provisioning
