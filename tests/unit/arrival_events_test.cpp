// Arrivals posted to the event loop: each handled once, in the order posted, by nested loops
// too, and gone with the object that holds them.
#include "net/arrival_events.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "net/event_loop.h"

using namespace vornel::net;

namespace {

using namespace std::chrono_literals;

// Each handled event: its number and how deep in nested loops it arrived.
struct handled {
    int number;
    int depth;
    bool operator==(const handled&) const = default;
};

std::ostream& operator<<(std::ostream& os, const handled& h) {
    return os << "{" << h.number << ", depth " << h.depth << "}";
}

class ArrivalEvents : public ::testing::Test {
protected:
    std::vector<handled> log;
    int depth = 0;
    int next = 0;
    std::function<void()> during;  // runs inside each handling, after it is logged
    std::unique_ptr<arrival_events> events = std::make_unique<arrival_events>([this] {
        log.push_back({next++, depth});
        if (during) during();
    });
};

TEST_F(ArrivalEvents, WaitForTheLoopAndAreHandledOnceEach) {
    for (int i = 0; i < 3; ++i) events->post();
    EXPECT_TRUE(log.empty());  // queued, not called
    run_event_loop(20ms);
    EXPECT_EQ(log, (std::vector<handled>{{0, 0}, {1, 0}, {2, 0}}));
}

// A listener's message box runs a loop of its own inside the first one: it handles the rest.
TEST_F(ArrivalEvents, ANestedLoopHandlesTheRestInTheOrderPosted) {
    during = [&] {
        if (log.size() != 1) return;
        ++depth;
        run_event_loop(20ms);
        --depth;
    };
    std::vector<handled> expected;
    for (int i = 0; i < 1000; ++i) {
        events->post();
        expected.push_back({i, i == 0 ? 0 : 1});
    }
    run_event_loop(20ms);
    EXPECT_EQ(log, expected);
}

TEST_F(ArrivalEvents, ThoseStillPostedGoWithTheObject) {
    for (int i = 0; i < 3; ++i) events->post();
    events.reset();
    run_event_loop(20ms);
    EXPECT_TRUE(log.empty());
}

}  // namespace
