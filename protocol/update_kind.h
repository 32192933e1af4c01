// Which part of a printer's record a write or status answer concerns.
#pragma once

#include <cstdint>

#include "protocol/namespace.h"

namespace vornel::protocol {

enum update_kind : std::int32_t {
    update_addresses = 0,   // ip, mask, gateway, dhcp (item 20)
    update_mac = 1,         // mac (item 12)
    update_id = 2,          // id (item 8, length 4; also any unlisted item of a status answer)
    update_password = 3,    // password (item 0)
    update_parameters = 4,  // the whole parameter block (item 8, any other length)
};

}  // namespace vornel::protocol
