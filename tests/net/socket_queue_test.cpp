// The socket's own queue: datagrams drained in batches still arrive one event each, in
// order, with the same errors, to whichever event loop runs, and go when the queue closes.
#include "net/socket_queue.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "net/arrival_events.h"
#include "net/event_loop.h"

using namespace vornel::net;

namespace {

using namespace std::chrono_literals;

// Reads one datagram per event and keeps its first four bytes as a number, or -1 for an error.
class reading_receiver {
public:
    std::unique_ptr<socket_queue> queue;
    std::vector<int> read;
    std::function<void()> on_first;  // runs inside the first event's handling

    void read_one() {
        std::uint8_t buffer[512];
        sockaddr_in from{};
        const int n = queue ? queue->read(buffer, sizeof buffer, from) : -1;
        int number = -1;
        if (n >= 4)
            std::memcpy(&number, buffer, 4);
        else if (n >= 0)
            number = -2;  // shorter than a number: arrived, but empty
        read.push_back(number);
        if (read.size() == 1 && on_first) on_first();
    }
};

class SocketQueue : public ::testing::Test {
protected:
    void SetUp() override {
        receiving = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(bind(receiving, reinterpret_cast<sockaddr*>(&own), sizeof own), 0);
        socklen_t size = sizeof address;
        getsockname(receiving, reinterpret_cast<sockaddr*>(&address), &size);
        const int room = 4 << 20;
        setsockopt(receiving, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
        receiver.queue = std::make_unique<socket_queue>(receiving, [this](std::size_t queued) {
            for (std::size_t i = 0; i < queued; ++i) events.post();
        });
        ASSERT_TRUE(receiver.queue->watch());
        sender = socket(AF_INET, SOCK_DGRAM, 0);
    }
    void TearDown() override {
        receiver.queue.reset();
        close(receiving);
        close(sender);
    }
    void send_number(int number, std::size_t length = 34) {
        std::vector<char> bytes(length, 'x');
        if (length >= 4) std::memcpy(bytes.data(), &number, 4);
        sendto(sender, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    void wait_for(std::size_t count) {
        for (int i = 0; i < 300 && receiver.read.size() < count; ++i) run_event_loop(10ms);
    }

    reading_receiver receiver;
    arrival_events events{[this] { receiver.read_one(); }};
    int receiving = -1;
    sockaddr_in address{};
    int sender = -1;
};

TEST_F(SocketQueue, EveryDatagramOneEventInOrderWithTheSameErrors) {
    std::vector<int> expected;
    for (int i = 0; i < 3000; ++i) {
        if (i % 250 == 0) run_event_loop(1ms);  // read in between, so that a small receive buffer loses none
        if (i == 700) {
            send_number(i, 513);  // longer than the reader's buffer: an error, and lost
            expected.push_back(-1);
        } else if (i == 1500) {
            send_number(i, 0);
            expected.push_back(-2);
        } else {
            send_number(i);
            expected.push_back(i);
        }
    }
    wait_for(expected.size());
    run_event_loop(20ms);  // nothing more may come
    EXPECT_EQ(receiver.read, expected);
    EXPECT_EQ(receiver.queue->drops(), 0u);
}

// A new search counts only answers to its own requests: what waited in the kernel's queue, not
// yet read, goes; what comes after arrives as ever.
TEST_F(SocketQueue, DiscardingDropsWhatWaitedUnread) {
    for (int i = 0; i < 100; ++i) send_number(i);
    receiver.queue->discard_waiting();
    send_number(1000);
    for (int i = 0; i < 300 && std::find(receiver.read.begin(), receiver.read.end(), 1000) == receiver.read.end(); ++i)
        run_event_loop(10ms);
    run_event_loop(20ms);
    // Events posted for the dropped datagrams find nothing (-1); the one sent after arrives.
    std::erase(receiver.read, -1);
    EXPECT_EQ(receiver.read, std::vector<int>{1000});
}

TEST_F(SocketQueue, ANestedLoopReadsTheNextDatagramsFromTheSameQueue) {
    bool nested_done = false;
    receiver.on_first = [&] {
        run_event_loop(100ms);  // a message box's loop, say
        nested_done = true;
    };
    for (int i = 0; i < 200; ++i) send_number(i);
    wait_for(200);
    EXPECT_TRUE(nested_done);
    std::vector<int> expected(200);
    for (int i = 0; i < 200; ++i) expected[i] = i;
    EXPECT_EQ(receiver.read, expected);
}

TEST_F(SocketQueue, ClosingDropsTheQueueAndWhatWasPostedForIt) {
    receiver.on_first = [&] { receiver.queue.reset(); };
    for (int i = 0; i < 50; ++i) send_number(i);
    wait_for(50);
    run_event_loop(20ms);
    ASSERT_FALSE(receiver.read.empty());
    EXPECT_EQ(receiver.read[0], 0);
    for (std::size_t i = 1; i < receiver.read.size(); ++i) EXPECT_EQ(receiver.read[i], -1) << "event " << i;
}

}  // namespace
