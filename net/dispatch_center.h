// Numbered messages posted to the main thread's event loop: numbers handed out from 1124,
// each message delivered to the reactor that holds its number.
#pragma once

#include <QObject>

#include <cstdint>
#include <vector>

#include "net/message_reactor.h"
#include "net/namespace.h"

namespace vornel::net {

// Made and destroyed on the main thread by network_session, which hands it to net_service;
// net_service registers with it and posts one message per datagram that arrives. It neither
// owns nor deletes the reactors in its table; messages still queued when it is destroyed go
// with it.
class dispatch_center : public QObject {
public:
    // Assigns the next number to `reactor->message_id`, appends it to the table and returns
    // the number. Numbers are handed out once per process, whichever center asks.
    std::uint32_t register_reactor(message_reactor* reactor);
    // Removes the first entry equal to `reactor`; the reactor keeps its number.
    void unregister_reactor(message_reactor* reactor);

    // Queues a message for the reactor numbered `message_id`. Whichever event loop runs on the
    // main thread next, a nested one too, delivers it, in the order posted; a number that no
    // reactor in the table holds by then is dropped.
    void post(std::uint32_t message_id, std::uintptr_t first, std::uintptr_t second);

    std::vector<message_reactor*> reactors;

protected:
    bool event(QEvent* e) override;
};

constexpr std::uint32_t first_message_id = 1124;

}  // namespace vornel::net
