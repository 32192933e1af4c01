// The base of an object that the dispatch window routes one numbered window message to.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

class message_reactor {
public:
    virtual ~message_reactor() = default;
    // Called on the main thread for each message numbered `message_id`, with its two
    // parameters unchanged. May run while an earlier call is still on the stack (a
    // listener's message box runs a nested loop).
    virtual void handle_message(WPARAM wParam, LPARAM lParam) = 0;

    std::uint32_t message_id = 0;  // assigned by dispatch_center::register_reactor
};
