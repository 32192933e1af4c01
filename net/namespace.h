// The namespace of the network adapter, and the layers below it whose names it uses unqualified.
#pragma once

namespace vornel::registry {}
namespace vornel::protocol {}
namespace vornel::net {
using namespace registry;
using namespace protocol;
}  // namespace vornel::net
