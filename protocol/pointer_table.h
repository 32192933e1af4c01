// Tables of listeners and handlers: plain pointers in registration order, duplicates allowed.
#pragma once

#include <algorithm>
#include <vector>

#include "protocol/namespace.h"

namespace vornel::protocol {

// Removes the first entry equal to `entry`, keeping the order of the rest; nothing when absent.
template <typename T>
void remove_first(std::vector<T*>& table, T* entry) {
    const auto it = std::find(table.begin(), table.end(), entry);
    if (it != table.end()) table.erase(it);
}

}  // namespace vornel::protocol
