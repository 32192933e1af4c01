// Routing of numbered window messages to reactors. Numbers are handed out once per process,
// so each test reads the numbers relative to the first one it is given.
#include "net/dispatch_center.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/event_loop.h"

namespace {

struct recording_reactor : message_reactor {
    std::vector<std::pair<WPARAM, LPARAM>> calls;
    void handle_message(WPARAM w, LPARAM l) override { calls.emplace_back(w, l); }
};

struct recording_timer : timer_handler {
    int fired = 0;
    void on_timer() override { ++fired; }
};

class DispatchCenter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(center.Create(nullptr, RECT{0, 0, 1, 1}, nullptr, WS_POPUP), nullptr); }
    void TearDown() override {
        center.reactors.clear();
        center.timer_handlers.clear();
        center.DestroyWindow();
    }
    dispatch_center& center = dispatch_center::instance();
};

TEST_F(DispatchCenter, NumbersFrom1124RouteWithBothParameters) {
    recording_reactor a, b;
    const std::uint32_t first = center.register_reactor(&a);
    EXPECT_GE(first, 1124u);
    EXPECT_EQ(a.message_id, first);
    EXPECT_EQ(center.register_reactor(&b), first + 1);
    EXPECT_EQ(SendMessage(center.m_hWnd, first, 5, 0x10001), 0);
    ASSERT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(a.calls[0], (std::pair<WPARAM, LPARAM>{5, 0x10001}));
    EXPECT_TRUE(b.calls.empty());
}

TEST_F(DispatchCenter, MessagesBelow1124NeverReachReactors) {
    recording_reactor a;
    center.register_reactor(&a);
    a.message_id = 1123;  // even a reactor claiming the number is not consulted
    LRESULT result = 7;
    EXPECT_FALSE(center.ProcessWindowMessage(center.m_hWnd, 1123, 0, 0, result, 0));
    EXPECT_TRUE(a.calls.empty());
}

TEST_F(DispatchCenter, UnregisteredNumberIsNotRoutedAndNeverReused) {
    recording_reactor a, b, stranger;
    const std::uint32_t first = center.register_reactor(&a);
    center.unregister_reactor(&stranger);  // not in the table: nothing changes
    EXPECT_EQ(center.reactors.size(), 1u);
    center.unregister_reactor(&a);
    LRESULT result = 0;
    EXPECT_FALSE(center.ProcessWindowMessage(center.m_hWnd, first, 0, 0, result, 0));
    EXPECT_EQ(a.message_id, first);
    EXPECT_EQ(center.register_reactor(&b), first + 1);
}

TEST_F(DispatchCenter, SecondRegistrationLeavesTwoEntriesAndOnlyTheNewNumber) {
    recording_reactor a;
    const std::uint32_t first = center.register_reactor(&a);
    center.register_reactor(&a);
    EXPECT_EQ(center.reactors, (std::vector<message_reactor*>{&a, &a}));
    EXPECT_EQ(a.message_id, first + 1);
    LRESULT result = 0;
    EXPECT_FALSE(center.ProcessWindowMessage(center.m_hWnd, first, 0, 0, result, 0));
    EXPECT_TRUE(center.ProcessWindowMessage(center.m_hWnd, first + 1, 0, 0, result, 0));
    EXPECT_EQ(a.calls.size(), 1u);
}

TEST_F(DispatchCenter, TimerMessagesGoToTheMatchingHandlerOnly) {
    LRESULT result = 0;
    EXPECT_FALSE(center.ProcessWindowMessage(center.m_hWnd, WM_TIMER, 3, 0, result, 0));  // empty table
    recording_timer t;
    t.timer_id = 3;
    center.timer_handlers.push_back(&t);
    EXPECT_FALSE(center.ProcessWindowMessage(center.m_hWnd, WM_TIMER, 4, 0, result, 0));
    EXPECT_TRUE(center.ProcessWindowMessage(center.m_hWnd, WM_TIMER, 3, 0, result, 0));
    EXPECT_EQ(t.fired, 1);
}

TEST_F(DispatchCenter, PostedMessagesArriveFromTheEventLoopUntilTheWindowIsDestroyed) {
    recording_reactor a;
    const std::uint32_t number = center.register_reactor(&a);
    EXPECT_TRUE(PostMessage(center.m_hWnd, number, 1, 2));
    EXPECT_TRUE(a.calls.empty());  // queued, not called
    run_event_loop(std::chrono::milliseconds(50));
    EXPECT_EQ(a.calls.size(), 1u);

    const HWND old = center.m_hWnd;
    EXPECT_TRUE(PostMessage(old, number, 3, 4));
    EXPECT_TRUE(center.DestroyWindow());
    EXPECT_EQ(center.m_hWnd, nullptr);
    EXPECT_FALSE(PostMessage(old, number, 5, 6));
    run_event_loop(std::chrono::milliseconds(50));
    EXPECT_EQ(a.calls.size(), 1u);  // the message queued before destruction went with the window
}

}  // namespace
