// Standard input, output and error held open before a program opens anything of its own.
#pragma once

// Opens /dev/null on each of descriptors 0 to 2 that is closed, so that no library's
// descriptor (an event loop's, the socket) is taken for standard input or output. First
// thing in main, before anything opens a descriptor. Returns a bit (1 << fd) for each one
// that was closed.

#include "protocol/namespace.h"

namespace vornel::protocol {

int open_standard_descriptors();

}  // namespace vornel::protocol
