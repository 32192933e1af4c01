// One posted event per datagram waiting to be read, so that each is handled in a step of its
// own of whichever event loop runs on the main thread, a listener's nested one too, in order.
#pragma once

#include <QObject>

#include <functional>

#include "net/namespace.h"

namespace vornel::net {

// Made by net_service while it is open, on the main thread. Events still posted when it is
// destroyed go with it, unhandled.
class arrival_events : public QObject {
public:
    explicit arrival_events(std::function<void()> on_event);

    // Queues one event: the loop calls `on_event` once for it, after those posted before.
    void post();

protected:
    bool event(QEvent* e) override;

private:
    std::function<void()> handle;
};

}  // namespace vornel::net
