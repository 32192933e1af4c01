// Running the main thread's event loop from code that has no dialog of its own.
#pragma once

#include <chrono>

// Runs the event loop until PostQuitMessage or until `timeout` has passed.
void run_message_loop(std::chrono::milliseconds timeout);
// Ends the innermost run_message_loop once control returns to it.
void PostQuitMessage(int nExitCode);

// Chooses Qt's own event dispatcher over glib's, which handles a burst of answers with less
// work per round and loses none (bench/search-vs-bare). Before the application object is
// made; a QT_NO_GLIB that the user set, even empty (glib's), is left as it is.
void prefer_own_event_dispatcher();
