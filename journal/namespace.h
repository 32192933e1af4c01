// The namespace of the journal adapter, and the layers below it whose names it uses unqualified.
#pragma once

namespace vornel::provisioning {}
namespace vornel::registry {}
namespace vornel::protocol {}
namespace vornel::journal {
using namespace provisioning;
using namespace registry;
using namespace protocol;
}  // namespace vornel::journal
