// A datagram port that keeps what the registry sends instead of sending it, and can refuse.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "protocol/datagram_port.h"

using namespace vornel::protocol;

class recording_port : public datagram_port {
public:
    struct sent_datagram {
        std::vector<std::uint8_t> bytes;
        std::array<std::uint8_t, 4> to;  // all ones for a broadcast
    };
    bool broadcast(const std::uint8_t* data) override {
        sent.push_back({{data, data + 9}, {255, 255, 255, 255}});
        return works;
    }
    bool send_to(const std::uint8_t* data, std::int32_t length, const std::uint8_t* address) override {
        sent.push_back({{data, data + length}, {address[0], address[1], address[2], address[3]}});
        return works;
    }

    bool works = true;  // false: every send fails, as with the link down
    std::vector<sent_datagram> sent;
};
