// The registry's listener interface.
#pragma once

#include <cstdint>

#include "registry/device_info.h"
#include "protocol/update_kind.h"
#include "registry/namespace.h"

namespace vornel::registry {

// Called by printer_registry on the main thread, from inside net_service's receive step.
// The record pointers stay valid until printer_registry::clear. A listener may open a modal
// box from here, so the registry can be re-entered for the next datagram before the call
// returns; it must not add or remove listeners or call clear.
class registry_listener {
public:
    // `device` has just been appended to the registry.
    virtual void on_device_found(device_info* device) = 0;
    // `device` already holds its new values.
    virtual void on_device_update(device_info* device, update_kind kind) = 0;

protected:
    ~registry_listener() = default;
};

}  // namespace vornel::registry
