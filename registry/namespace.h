// The namespace of the registry, and the layers below it whose names it uses unqualified.
#pragma once

namespace vornel::protocol {}
namespace vornel::base {}
namespace vornel::registry {
using namespace protocol;
using namespace base;
}  // namespace vornel::registry
