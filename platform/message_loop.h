// Running the main thread's event loop from code that has no dialog of its own.
#pragma once

#include <chrono>

// Runs the event loop until PostQuitMessage or until `timeout` has passed.
void run_message_loop(std::chrono::milliseconds timeout);
// Ends the innermost run_message_loop once control returns to it.
void PostQuitMessage(int nExitCode);
