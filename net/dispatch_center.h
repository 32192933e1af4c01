// The hidden window that hands out message numbers from 1124 and routes each numbered
// message to the reactor that registered for it, on the main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "net/message_reactor.h"
#include "platform/window.h"

// Carries a timer number; no part of the program registers one.
class timer_handler {
public:
    virtual ~timer_handler() = default;
    virtual void on_timer() = 0;
    std::uint32_t timer_id = 0;
};

// One per process. Start-up creates its window; net_service registers with it; shutdown
// destroys the window. It neither owns nor deletes the reactors in its table.
class dispatch_center : public CWindowImpl<dispatch_center> {
public:
    static dispatch_center& instance();

    // Assigns the next number to `reactor->message_id`, appends it to the table and
    // returns the number. Numbers are never handed out twice.
    std::uint32_t register_reactor(message_reactor* reactor);
    // Removes the first entry equal to `reactor`; the reactor keeps its number.
    void unregister_reactor(message_reactor* reactor);

    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                              DWORD dwMsgMapID) override;

    std::vector<message_reactor*> reactors;
    std::vector<timer_handler*> timer_handlers;

private:
    dispatch_center() = default;
};

constexpr std::uint32_t first_message_id = WM_USER + 100;  // 1124
