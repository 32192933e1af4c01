// Sort keys of the printer list's columns: the ID, the IP address and the MAC address as numbers.
#include "controls/sort_key.h"

#include "provisioning/conflicts.h"
#include "registry/device_info.h"
#include "controls/namespace.h"

namespace vornel::controls {

std::uint64_t printer_sort_key(const device_info& record, int column) {
    switch (column) {
    case 0:
        // The sign bit flipped: INT32_MIN becomes 0 and the order of signed numbers is kept.
        return static_cast<std::uint32_t>(record.id) ^ 0x80000000u;
    // Addresses as the numbers their bytes make, most significant first.
    case 1: return conflict_keys_of(record).of(conflict_field::ip);
    case 2: return conflict_keys_of(record).of(conflict_field::mac);
    default: return 0;
    }
}

}  // namespace vornel::controls
