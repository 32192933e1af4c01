// Routing of numbered messages to reactors, and of timer messages to timer handlers.
#include "net/dispatch_center.h"

#include "protocol/pointer_table.h"

namespace {
std::uint32_t next_message_id = first_message_id;
}

dispatch_center& dispatch_center::instance() {
    static dispatch_center center;
    return center;
}

std::uint32_t dispatch_center::register_reactor(message_reactor* reactor) {
    reactor->message_id = next_message_id++;
    reactors.push_back(reactor);
    return reactor->message_id;
}

void dispatch_center::unregister_reactor(message_reactor* reactor) { remove_first(reactors, reactor); }

BOOL dispatch_center::ProcessWindowMessage(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT&, DWORD) {
    if (uMsg >= first_message_id) {
        for (message_reactor* reactor : reactors) {
            if (reactor->message_id == uMsg) {
                reactor->handle_message(wParam, lParam);
                return TRUE;
            }
        }
        return FALSE;
    }
    if (uMsg == WM_TIMER) {
        for (timer_handler* handler : timer_handlers) {
            if (handler->timer_id == wParam) {
                handler->on_timer();
                return TRUE;
            }
        }
    }
    return FALSE;
}
