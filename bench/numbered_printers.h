// The benchmarks' printers: printer n of a site of up to 16 million, each address and MAC address
// its own.
#pragma once

#include <cstdint>

#include "registry/device_info.h"

inline vornel::registry::device_info numbered_printer(int n) {
    vornel::registry::device_info d;
    d.id = 1000 + n;
    d.ip = {10, static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
    d.mask = {255, 0, 0, 0};
    d.mac = {0x00,
             0x1A,
             0x2B,
             static_cast<std::uint8_t>(n >> 16),
             static_cast<std::uint8_t>(n >> 8),
             static_cast<std::uint8_t>(n)};
    return d;
}
