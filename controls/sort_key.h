// printer_sort_key: where a record goes when the printer list is sorted by one of its columns.
#pragma once

#include <cstdint>

#include "controls/namespace.h"

namespace vornel::registry {
struct device_info;
}

namespace vornel::controls {

// Column `column`'s value for `record` as an unsigned number in the same order: 0 the ID as a
// signed 32-bit number, 1 the IP address by its bytes, 2 the MAC address by its bytes; another
// column gives 0. Numbers, not texts, so that 10.0.0.9 comes before 10.0.0.10 and -1 before 1.
std::uint64_t printer_sort_key(const device_info& record, int column);

}  // namespace vornel::controls
