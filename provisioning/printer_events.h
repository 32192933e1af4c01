// Which of the watch's events concern one printer named by its ID, IP address or MAC address.
#pragma once

#include <string>
#include <vector>

#include "provisioning/printer_name.h"
#include "provisioning/watch_list.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

// Told the events oldest first, it says of each whether it concerns the printer: one of its own
// (its MAC address, or the ID or IP address it had before or after), a conflict whose printers
// include it or whose shared value is the name, and the end of a conflict whose beginning it was
// told of and concerned the printer (an end names no printers).
class printer_events {
public:
    explicit printer_events(printer_name name);

    bool concerns(const watch_event& e);

private:
    printer_name name;
    std::string name_text;
    std::vector<standing_conflict> followed;  // begun with the printer and not yet ended
};

}  // namespace vornel::provisioning
