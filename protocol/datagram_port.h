// The seam through which the registry sends its datagrams: the network adapter implements it,
// tests put a recorder in its place.
#pragma once

#include <cstdint>

#include "protocol/namespace.h"

namespace vornel::protocol {

class datagram_port {
public:
    // Sends the 9-byte search request to port 6001 on every local network, once per broadcast
    // address and interface. False when it could not be sent on any of them.
    virtual bool broadcast(const std::uint8_t* data) = 0;
    // Sends to port 6001 at the 4-byte address in network byte order. False when the system
    // refused the datagram (no route, the link is down, no socket).
    virtual bool send_to(const std::uint8_t* data, std::int32_t length, const std::uint8_t* address) = 0;

protected:
    ~datagram_port() = default;
};

}  // namespace vornel::protocol
