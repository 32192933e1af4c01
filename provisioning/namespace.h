// The namespace of the engine, and the layers below it whose names it uses unqualified.
#pragma once

namespace vornel::registry {}
namespace vornel::protocol {}
namespace vornel::base {}
namespace vornel::provisioning {
using namespace registry;
using namespace protocol;
using namespace base;
}  // namespace vornel::provisioning
