// The namespace of the small helpers below the wire protocol.
#pragma once

namespace vornel::base {}
