// The event loop over QEventLoop, with a timer for the time limit.
#include "net/event_loop.h"

#include <QEventLoop>
#include <QTimer>

#include "net/namespace.h"

namespace vornel::net {

void run_event_loop(std::chrono::milliseconds timeout) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeout);
    loop.exec();
}

void prefer_own_event_dispatcher() {
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
}

}  // namespace vornel::net
