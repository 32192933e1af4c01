// The namespace of the printer list view, and the layers below it whose names it uses unqualified.
#pragma once

namespace vornel::provisioning {}
namespace vornel::registry {}
namespace vornel::protocol {}
namespace vornel::l10n {}
namespace vornel::controls {
using namespace provisioning;
using namespace registry;
using namespace protocol;
using namespace l10n;
}  // namespace vornel::controls
