// Numbered messages as posted Qt events of one type of our own, routed by number.
#include "net/dispatch_center.h"

#include <QCoreApplication>
#include <QEvent>

#include "base/pointer_table.h"
#include "net/namespace.h"

namespace vornel::net {

namespace {

const QEvent::Type numbered_message_type = static_cast<QEvent::Type>(QEvent::registerEventType());

struct numbered_message : QEvent {
    numbered_message(std::uint32_t message_id, std::uintptr_t first_value, std::uintptr_t second_value)
        : QEvent(numbered_message_type), id(message_id), first(first_value), second(second_value) {}
    std::uint32_t id;
    std::uintptr_t first;
    std::uintptr_t second;
};

std::uint32_t next_message_id = first_message_id;

}  // namespace

std::uint32_t dispatch_center::register_reactor(message_reactor* reactor) {
    reactor->message_id = next_message_id++;
    reactors.push_back(reactor);
    return reactor->message_id;
}

void dispatch_center::unregister_reactor(message_reactor* reactor) { remove_first(reactors, reactor); }

void dispatch_center::post(std::uint32_t message_id, std::uintptr_t first, std::uintptr_t second) {
    QCoreApplication::postEvent(this, new numbered_message(message_id, first, second));
}

bool dispatch_center::event(QEvent* e) {
    if (e->type() != numbered_message_type) return QObject::event(e);
    const auto* message = static_cast<const numbered_message*>(e);
    for (message_reactor* reactor : reactors) {
        if (reactor->message_id == message->id) {
            // The table may change during the call (a nested loop, a reactor leaving): no
            // further look at it.
            reactor->handle_message(message->first, message->second);
            break;
        }
    }
    return true;
}

}  // namespace vornel::net
