// Matching answers to requests by kind and sender.
#include "answer_watch.h"

#include <algorithm>
#include <cstring>
#include <variant>

#include "net/net_service.h"
#include "platform/message_loop.h"

// Pairs received datagrams with the write requests still waiting for an answer. expect() appends
// an entry whose index is the request's number, on_receive() fills in the first unanswered entry
// that fits, and wait() runs the message loop until the last entry is filled or the time is up.
// Registering here as a listener is what connects on_receive() to the service.
answer_watch::answer_watch() { net_service::instance().add_listener(this); }

answer_watch::~answer_watch() { net_service::instance().remove_listener(this); }

std::size_t answer_watch::expect(request_kind kind, const ipv4_bytes& from, const std::optional<ipv4_bytes>& or_from) {
    requests.push_back({kind, from, or_from, {}});
    return requests.size() - 1;
}

bool answer_watch::all_answered() const {
    return std::all_of(requests.begin(), requests.end(), [](const pending& p) { return p.result.answered; });
}

void answer_watch::wait(std::chrono::milliseconds timeout) {
    if (!all_answered()) run_message_loop(timeout);
}

void answer_watch::on_receive(const std::uint8_t* data, std::int32_t length, const std::uint8_t* sender_address,
                              std::uint16_t) {
    const answer received = recognize_answer(data, length);
    std::optional<request_kind> kind;
    std::uint8_t status = 0;
    if (std::holds_alternative<parameters_answer>(received)) kind = request_kind::parameters;
    if (std::holds_alternative<password_answer>(received)) kind = request_kind::password;
    if (const auto* refusal = std::get_if<status_answer>(&received)) {
        if (refusal->kind == update_parameters) kind = request_kind::parameters;
        if (refusal->kind == update_password) kind = request_kind::password;
        status = refusal->status;
    }
    if (!kind) return;
    ipv4_bytes sender;
    std::memcpy(sender.data(), sender_address, 4);
    for (pending& p : requests) {
        // One answer settles one request: of two equal requests to one address, the earlier takes
        // the first answer and the later still waits for a second. An empty or_from equals no
        // sender, so it does not widen the match.
        if (p.result.answered || p.kind != *kind || (sender != p.from && sender != p.or_from)) continue;
        p.result = {true, status};
        if (all_answered()) PostQuitMessage(0);
        return;
    }
}
