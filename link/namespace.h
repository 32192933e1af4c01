// The namespace of the link-layer adapter, and the layers below it whose names it uses unqualified.
#pragma once

namespace vornel::net {}
namespace vornel::registry {}
namespace vornel::protocol {}
namespace vornel::link {
using namespace net;
using namespace registry;
using namespace protocol;
}  // namespace vornel::link
