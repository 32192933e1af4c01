// Sort keys of the printer list's columns: the ID, the IP address and the MAC address as numbers.
#include "controls/sort_key.h"

#include "registry/device_info.h"

namespace {

template <std::size_t N>
std::uint64_t big_endian(const std::array<std::uint8_t, N>& bytes) {
    std::uint64_t value = 0;
    for (const std::uint8_t byte : bytes) value = value << 8 | byte;
    return value;
}

}  // namespace

std::uint64_t printer_sort_key(const device_info& record, int column) {
    switch (column) {
    case 0:
        // The sign bit flipped: INT32_MIN becomes 0 and the order of signed numbers is kept.
        return static_cast<std::uint32_t>(record.id) ^ 0x80000000u;
    case 1: return big_endian(record.ip);
    case 2: return big_endian(record.mac);
    default: return 0;
    }
}
