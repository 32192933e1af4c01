// The UDP service's listener interface.
#pragma once

#include <cstdint>

#include "protocol/namespace.h"

namespace vornel::protocol {

class datagram_listener {
public:
    // Called by net_service on the main thread for every datagram received: `length` is
    // 0 to 512, `sender_address` the sender's 4 bytes in network byte order, `sender_port`
    // in host byte order, `sender_mac` the 6 bytes of the Ethernet source of the frame it came
    // in where frames are seen (layer 2), else nullptr. The pointers are valid only during the call. A listener may
    // open a modal box here, so the call can be re-entered for the next datagram; it must
    // not add or remove listeners.
    virtual void on_receive(const std::uint8_t* data, std::int32_t length, const std::uint8_t* sender_address,
                            std::uint16_t sender_port, const std::uint8_t* sender_mac) = 0;

protected:
    ~datagram_listener() = default;
};

}  // namespace vornel::protocol
