// The base of an object that the dispatch center delivers numbered messages to.
#pragma once

#include <cstdint>

#include "net/namespace.h"

namespace vornel::net {

// Implemented by net_service (and by the tests); it gets its number from
// dispatch_center::register_reactor and is called back from the main thread's event loop.
class message_reactor {
public:
    virtual ~message_reactor() = default;
    // Called on the main thread for each message posted with `message_id`, with its two
    // parameters unchanged. May run while an earlier call is still on the stack (a
    // listener's message box runs a nested loop).
    virtual void handle_message(std::uintptr_t first, std::uintptr_t second) = 0;

    std::uint32_t message_id = 0;  // assigned by dispatch_center::register_reactor
};

}  // namespace vornel::net
