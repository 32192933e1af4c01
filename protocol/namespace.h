// The namespace of the wire protocol.
#pragma once

namespace vornel::protocol {}
