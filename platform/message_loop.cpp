// The event loop over QEventLoop, with a timer for the time limit.
#include "platform/message_loop.h"

#include <QEventLoop>
#include <QTimer>

namespace {
QEventLoop* innermost = nullptr;
}

bool run_message_loop(std::chrono::milliseconds timeout) {
    QEventLoop loop;
    QEventLoop* outer = innermost;
    innermost = &loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    timer.start(timeout);
    const bool quit = loop.exec() == 0;
    innermost = outer;
    return quit;
}

void PostQuitMessage(int) {
    if (innermost) innermost->exit(0);
}
