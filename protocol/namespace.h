// The namespace of the wire protocol, and the helpers below it whose names it uses unqualified.
#pragma once

namespace vornel::base {}
namespace vornel::protocol {
using namespace base;
}
