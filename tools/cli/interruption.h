// Ctrl-C, a kill or a hang-up while vornel-cli works: noticed, so that what was already sent to
// the printers is said before the program ends with the signal's status.
#pragma once

// From now on SIGINT, SIGTERM, SIGHUP and SIGQUIT are caught instead of ending the process.

#include "namespace.h"

namespace vornel::cli {

void catch_interruptions();
// The signal caught, or 0.
int caught_signal();
// Ends the process as the signal would have.
[[noreturn]] void end_by_signal(int signal);

}  // namespace vornel::cli
