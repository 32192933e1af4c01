// The printers' answers to the write requests vornel-cli sent. A confirmation counts only
// when it is the answer kind that the request asks for and comes from the address the
// request went to (or, for a new IP address, from that one): forged answers from other
// hosts, and answers nobody asked for, are ignored.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/wire.h"
#include "protocol/net_event.h"

class answer_watch : public net_event {
public:
    enum class request_kind { parameters, password };
    struct outcome {
        bool answered = false;
        std::uint8_t status = 0;  // 0: confirmed; else the printer's refusal code
    };

    // Listens on the UDP service from now until destroyed.
    answer_watch();
    ~answer_watch();
    answer_watch(const answer_watch&) = delete;
    answer_watch& operator=(const answer_watch&) = delete;

    // Expects one answer of this kind from `from` or `or_from`; returns its number.
    std::size_t expect(request_kind kind, const ipv4_bytes& from, const std::optional<ipv4_bytes>& or_from);
    const outcome& result(std::size_t request) const { return requests[request].result; }

    // Runs the event loop until every request is answered or `timeout` has passed.
    void wait(std::chrono::milliseconds timeout);

    void on_receive(const std::uint8_t* data, std::int32_t length, const std::uint8_t* sender_address,
                    std::uint16_t sender_port) override;

private:
    struct pending {
        request_kind kind;
        ipv4_bytes from;
        std::optional<ipv4_bytes> or_from;
        outcome result;
    };
    bool all_answered() const;

    std::vector<pending> requests;
};
