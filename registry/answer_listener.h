// The registry's second listener interface: every answer as it was decoded, before the
// registry applies it, for whoever matches answers to requests of its own.
#pragma once

#include <optional>

#include "protocol/wire.h"
#include "registry/namespace.h"

namespace vornel::registry {

// Called by printer_registry on the main thread for every datagram, once it is decoded, with
// the sender's address and, where frames are seen, the Ethernet source of its frame. The answer is valid only during
// the call; the listener must not add or remove answer listeners from inside it.
class answer_listener {
public:
    virtual void on_answer(const answer& decoded, const ipv4_bytes& sender, const std::optional<mac_bytes>& frame) = 0;

protected:
    ~answer_listener() = default;
};

}  // namespace vornel::registry
