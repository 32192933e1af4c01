// Arrivals as posted Qt events of one type of our own.
#include "net/arrival_events.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace vornel::net {

namespace {

const QEvent::Type arrival_type = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

arrival_events::arrival_events(std::function<void()> on_event) : handle(std::move(on_event)) {}

void arrival_events::post() { QCoreApplication::postEvent(this, new QEvent(arrival_type)); }

bool arrival_events::event(QEvent* e) {
    if (e->type() != arrival_type) return QObject::event(e);
    handle();
    return true;
}

}  // namespace vornel::net
