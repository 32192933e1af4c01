// The event loop over QEventLoop, with a timer for the time limit.
#include "platform/message_loop.h"

#include <QEventLoop>
#include <QTimer>

namespace {
// Keeps nested event loops as a stack: each run_message_loop saves the outer loop's pointer and
// restores it on return, so PostQuitMessage ends the newest loop and does nothing when none runs.
QEventLoop* innermost = nullptr;
}

void run_message_loop(std::chrono::milliseconds timeout) {
    QEventLoop loop;
    QEventLoop* outer = innermost;
    innermost = &loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeout);
    loop.exec();
    innermost = outer;
}

void PostQuitMessage(int) {
    if (innermost) innermost->quit();
}

void prefer_own_event_dispatcher() {
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
}
