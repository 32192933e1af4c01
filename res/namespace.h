// The namespace of the resources.
#pragma once

namespace vornel::res {}
