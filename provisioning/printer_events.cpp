// The events of one printer.
#include "provisioning/printer_events.h"

#include <algorithm>

#include "provisioning/namespace.h"

namespace vornel::provisioning {

namespace {

// The shared value in the form printer_name_text gives a name.
std::string value_as_name(const watch_event& e) { return e.field == "id" ? "id:" + e.value : e.value; }

}  // namespace

printer_events::printer_events(printer_name named) : name(named), name_text(printer_name_text(name)) {}

bool printer_events::concerns(const watch_event& e) {
    if (!of_conflict(e.kind)) {
        const mac_bytes* mac = std::get_if<mac_bytes>(&name.value);
        return (mac && *mac == e.mac) || (e.before && name.names(*e.before)) || (e.after && name.names(*e.after));
    }
    const standing_conflict shared{e.field, e.value};
    const auto was_followed = std::find(followed.begin(), followed.end(), shared);
    if (e.kind == watch_kind::conflict_ended) {
        const bool began_with_it = was_followed != followed.end();
        if (began_with_it) followed.erase(was_followed);
        return began_with_it || value_as_name(e) == name_text;
    }
    const mac_bytes* mac = std::get_if<mac_bytes>(&name.value);
    const bool among = mac && std::find(e.printers.begin(), e.printers.end(), *mac) != e.printers.end();
    if (!among && value_as_name(e) != name_text) return false;
    if (was_followed == followed.end()) followed.push_back(shared);
    return true;
}

}  // namespace vornel::provisioning
