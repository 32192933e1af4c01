// Running the main thread's event loop from code that has no window of its own, and the
// choice of event dispatcher that every program makes before its application object.
#pragma once

#include <chrono>

#include "net/namespace.h"

namespace vornel::net {

// Runs the main thread's event loop for `timeout`: posted events, socket notifications and
// timers are handled meanwhile. Needs the application object; may be nested.
void run_event_loop(std::chrono::milliseconds timeout);

// Chooses Qt's own event dispatcher over glib's, which handles a burst of answers with less
// work per round and loses none (bench/search-vs-bare). Before the application object is
// made; a QT_NO_GLIB that the user set, even empty (glib's), is left as it is.
void prefer_own_event_dispatcher();

}  // namespace vornel::net
