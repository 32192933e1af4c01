// Signals caught into a flag that the event loop's driver reads between steps.
#include "interruption.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "namespace.h"

namespace vornel::cli {

namespace {

volatile std::sig_atomic_t caught = 0;

void remember(int signal) { caught = signal; }

}  // namespace

void catch_interruptions() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, remember);
}

int caught_signal() { return caught; }

void end_by_signal(int signal) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

}  // namespace vornel::cli
