// The namespace of the window, and the layers below it whose names it uses unqualified.
#pragma once

namespace vornel::controls {}
namespace vornel::res {}
namespace vornel::provisioning {}
namespace vornel::registry {}
namespace vornel::protocol {}
namespace vornel::net {}
namespace vornel::link {}
namespace vornel::journal {}
namespace vornel::l10n {}
namespace vornel::ui {
using namespace controls;
using namespace res;
using namespace provisioning;
using namespace registry;
using namespace protocol;
using namespace net;
using namespace link;
using namespace journal;
using namespace l10n;
}  // namespace vornel::ui
