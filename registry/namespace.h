// The namespace of the registry, and the layers below it whose names it uses unqualified.
#pragma once

namespace vornel::protocol {}
namespace vornel::registry {
using namespace protocol;
}  // namespace vornel::registry
