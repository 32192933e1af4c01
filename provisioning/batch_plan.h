// Planning one change for several listed printers at once: consecutive addresses from a start
// address past those other printers hold, optionally consecutive IDs, one mask, gateway and DHCP
// switch, and the conflicts such a plan would make. Sans-I/O; the window's batch dialog calls it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "provisioning/entry_checks.h"
#include "registry/device_info.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

// What the user typed once for every selected printer.
struct batch_settings {
    std::wstring start_ip_text;  // empty with DHCP on: each printer keeps its address
    std::wstring mask_text;
    std::wstring gateway_text;
    std::int32_t use_dhcp = 0;
    std::wstring start_id_text;  // empty: each printer keeps its ID
};

// One selected printer: as it is listed and as the plan leaves it.
struct batch_row {
    std::size_t printer = 0;  // index into the listed printers
    device_info before;
    device_info after;
    bool ip_conflict = false;  // another listed or planned printer would hold the same address
    bool id_conflict = false;  // the same, for the ID

    // Whether anything is to be sent: the plan differs from what the printer reported.
    bool changed() const { return !after.equals(before) || after.dhcp != before.dhcp; }
};

struct batch_plan {
    std::optional<entry_problem> problem;  // set: the entries cannot be planned, and no rows are
    std::vector<batch_row> rows;           // one per selected printer, in the order given

    bool any_conflict() const;
};

// Plans `settings` for the `selected` printers (indices into `listed`, in the list's order).
// A printer may keep the address it holds; every address another listed printer holds is passed
// over. The entries go through the parameter dialog's checks; a plan that runs out of addresses
// (past the start address's subnet with DHCP off, else past 255.255.255.254) or of IDs is refused.
batch_plan plan_batch(const std::vector<const device_info*>& listed, const std::vector<std::size_t>& selected,
                      const batch_settings& settings);

}  // namespace vornel::provisioning
