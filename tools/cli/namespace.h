// The namespace of vornel-cli, and the layers below it whose names it uses unqualified.
#pragma once

namespace vornel::journal {}
namespace vornel::provisioning {}
namespace vornel::registry {}
namespace vornel::protocol {}
namespace vornel::net {}
namespace vornel::link {}
namespace vornel::res {}
namespace vornel::l10n {}
namespace vornel::cli {
using namespace journal;
using namespace provisioning;
using namespace registry;
using namespace protocol;
using namespace net;
using namespace link;
using namespace res;
using namespace l10n;
}  // namespace vornel::cli
