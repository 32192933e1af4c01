// The namespace of the network adapter, and the layers below it whose names it uses unqualified.
#pragma once

namespace vornel::registry {}
namespace vornel::protocol {}
namespace vornel::base {}
namespace vornel::net {
using namespace registry;
using namespace protocol;
using namespace base;
}  // namespace vornel::net
