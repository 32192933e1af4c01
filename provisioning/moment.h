// The engine's notion of time: points the front end reads from its clock and feeds in, so that
// tests can feed any sequence of them.
#pragma once

#include <chrono>

#include "provisioning/namespace.h"

namespace vornel::provisioning {

using moment = std::chrono::steady_clock::time_point;
using std::chrono::milliseconds;

}  // namespace vornel::provisioning
