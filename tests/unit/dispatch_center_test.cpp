// Numbered messages posted to the event loop and routed to reactors. Numbers are handed out
// once per process, so each test reads the numbers relative to the first one it is given.
#include "net/dispatch_center.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "net/event_loop.h"

using namespace vornel::net;

namespace {

using namespace std::chrono_literals;

// One delivery: who got it, its parameters, and how deep in nested loops it arrived.
struct delivery {
    const message_reactor* to;
    std::uintptr_t first;
    std::uintptr_t second;
    int depth;
    bool operator==(const delivery&) const = default;
};

std::ostream& operator<<(std::ostream& os, const delivery& d) {
    return os << "{" << d.to << ", " << d.first << ", " << d.second << ", depth " << d.depth << "}";
}

// Reactors that write into one shared log, so that the order across reactors shows.
struct recording_reactor : message_reactor {
    std::vector<delivery>* log;
    int* depth;
    std::function<void()> during;  // runs inside each call, after it is logged
    recording_reactor(std::vector<delivery>& into, int& nesting) : log(&into), depth(&nesting) {}
    void handle_message(std::uintptr_t first, std::uintptr_t second) override {
        log->push_back({this, first, second, *depth});
        if (during) during();
    }
};

class DispatchCenter : public ::testing::Test {
protected:
    // Runs the event loop as a listener's message box would, one level deeper.
    void nested_loop() {
        ++depth;
        run_event_loop(20ms);
        --depth;
    }

    dispatch_center center;
    std::vector<delivery> log;
    int depth = 0;
    recording_reactor a{log, depth};
    recording_reactor b{log, depth};
};

TEST_F(DispatchCenter, NumbersFrom1124AreHandedOutOncePerProcessWhicheverCenterAsks) {
    EXPECT_EQ(first_message_id, 1124u);
    const std::uint32_t first = center.register_reactor(&a);
    EXPECT_GE(first, first_message_id);
    EXPECT_EQ(a.message_id, first);
    EXPECT_EQ(center.register_reactor(&b), first + 1);
    dispatch_center other;
    recording_reactor c{log, depth};
    EXPECT_EQ(other.register_reactor(&c), first + 2);
    center.unregister_reactor(&a);
    EXPECT_EQ(a.message_id, first);  // a reactor keeps its number when it leaves
    EXPECT_EQ(center.register_reactor(&a), first + 3);
    EXPECT_EQ(center.reactors, (std::vector<message_reactor*>{&b, &a}));
}

TEST_F(DispatchCenter, PostedMessagesWaitForTheEventLoopAndReachTheirReactorWithBothParameters) {
    center.register_reactor(&a);
    center.register_reactor(&b);
    constexpr std::uintptr_t widest = std::numeric_limits<std::uintptr_t>::max();
    center.post(b.message_id, widest, 0);
    center.post(a.message_id, 5, 0x10001);
    EXPECT_TRUE(log.empty());  // queued, not called
    run_event_loop(20ms);
    EXPECT_EQ(log, (std::vector<delivery>{{&b, widest, 0, 0}, {&a, 5, 0x10001, 0}}));
}

TEST_F(DispatchCenter, NumbersNoReactorHoldsWhenTheMessageArrivesAreDropped) {
    const std::uint32_t first = center.register_reactor(&a);
    recording_reactor stranger{log, depth};
    center.unregister_reactor(&stranger);  // not in the table: nothing changes
    EXPECT_EQ(center.reactors, std::vector<message_reactor*>{&a});
    struct posting {
        const char* what;
        std::function<void()> before_the_loop;
        std::uint32_t number;
    };
    const posting cases[] = {
        {"never handed out", [] {}, first + 1000},
        {"below the first number", [] {}, first_message_id - 1},
        {"unregistered after posting", [&] { center.unregister_reactor(&a); }, first},
        {"given up for a new number", [&] { center.register_reactor(&a); }, first},
    };
    for (const posting& p : cases) {
        center.post(p.number, 1, 2);
        p.before_the_loop();
        run_event_loop(20ms);
        EXPECT_TRUE(log.empty()) << p.what;
    }
    center.post(a.message_id, 3, 4);  // the new number reaches it
    run_event_loop(20ms);
    EXPECT_EQ(log, (std::vector<delivery>{{&a, 3, 4, 0}}));
}

TEST_F(DispatchCenter, ANestedLoopDeliversTheRestInTheOrderPosted) {
    center.register_reactor(&a);
    center.register_reactor(&b);
    a.during = b.during = [&] {
        if (log.size() == 1) nested_loop();  // the first message opens a message box
    };
    std::vector<delivery> expected;
    for (std::uintptr_t i = 0; i < 1000; ++i) {
        recording_reactor& to = i % 3 ? a : b;
        center.post(to.message_id, i, 0);
        expected.push_back({&to, i, 0, i == 0 ? 0 : 1});
    }
    run_event_loop(20ms);
    EXPECT_EQ(log, expected);
}

TEST_F(DispatchCenter, AReactorThatLeavesDuringItsCallGetsNoMore) {
    center.register_reactor(&a);
    center.register_reactor(&b);
    a.during = [&] { center.unregister_reactor(&a); };
    for (int i = 0; i < 3; ++i) {
        center.post(a.message_id, 1, 0);
        center.post(b.message_id, 2, 0);
    }
    run_event_loop(20ms);
    EXPECT_EQ(log, (std::vector<delivery>{{&a, 1, 0, 0}, {&b, 2, 0, 0}, {&b, 2, 0, 0}, {&b, 2, 0, 0}}));
}

TEST_F(DispatchCenter, MessagesStillQueuedGoWithTheCenter) {
    auto doomed = std::make_unique<dispatch_center>();
    doomed->register_reactor(&a);
    doomed->post(a.message_id, 1, 0);
    doomed.reset();
    run_event_loop(20ms);
    EXPECT_TRUE(log.empty());
}

}  // namespace
