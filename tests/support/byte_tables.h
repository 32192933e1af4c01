// Byte tables for tests: expected datagrams and frames written as named pieces, then joined.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

using bytes = std::vector<std::uint8_t>;

inline bytes join(std::initializer_list<bytes> parts) {
    bytes all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}
