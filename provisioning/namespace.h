// The namespace of the engine, and the layers below it whose names it uses unqualified.
#pragma once

namespace vornel::registry {}
namespace vornel::protocol {}
namespace vornel::provisioning {
using namespace registry;
using namespace protocol;
}  // namespace vornel::provisioning
