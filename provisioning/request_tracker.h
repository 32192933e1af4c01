// The one table of write requests in flight: what was asked of which printer, when to send it
// again, and which answer settles it. An answer counts only when it says what the request
// asked for and comes from where the printer can be; anything else is ignored and counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/wire.h"
#include "provisioning/moment.h"
#include "registry/device_info.h"

enum class request_kind { parameters, password };

enum class request_state {
    pending,      // sent or about to be, no answer yet
    confirmed,    // the printer answered with what was asked
    refused,      // the printer answered with a status code (`status`)
    unanswered,   // no answer by the deadline
    send_failed,  // the system could not send it at all
    uncertain,    // a password change whose first answer was lost and whose resend was refused:
                  // the first request probably took effect
};

// Pauses between sends of an unanswered request: `first_pause`, doubling up to `longest_pause`,
// until `give_up` after the first send.
struct resend_timing {
    milliseconds first_pause{200};
    milliseconds longest_pause{400};
    milliseconds give_up{3000};
};

struct tracked_request {
    request_kind kind = request_kind::parameters;
    device_info before;   // the printer as its discovery answer showed it (no password)
    device_info planned;  // parameters: the record asked for; password: as before
    std::vector<std::uint8_t> bytes;  // what goes on the wire, sent again unchanged; wiped once settled
    std::string new_password;         // password: the new password's bytes, to know its answer; wiped too
    bool may_resend = true;  // false where the old address may by now belong to another printer
    unsigned attempts = 0;   // sends handed out
    unsigned failed_sends = 0;
    moment next_send;
    moment deadline;
    request_state state = request_state::pending;
    std::uint8_t status = 0;  // refused: the printer's code
};

// A datagram the front end sends now, then reports with `sent`.
struct outgoing_request {
    std::size_t request;
    ipv4_bytes to;
    const std::vector<std::uint8_t>* bytes;  // valid until the next call into the tracker
};

class request_tracker {
public:
    explicit request_tracker(resend_timing timing = {}) : timing(timing) {}
    ~request_tracker();
    request_tracker(const request_tracker&) = delete;
    request_tracker& operator=(const request_tracker&) = delete;

    std::size_t add_parameters(const device_info& before, const device_info& planned, std::vector<std::uint8_t> bytes,
                               bool may_resend, moment now);
    std::size_t add_password(const device_info& before, std::vector<std::uint8_t> bytes, std::string new_password,
                             moment now);

    // The sends due at `now`: first sends and resends. Requests past their deadline settle as
    // unanswered (or send_failed when no send ever went out).
    std::vector<outgoing_request> due(moment now);
    // Whether the system took the datagram handed out for `request`.
    void sent(std::size_t request, bool taken);
    // Every answer that arrives, decoded, with its sender. True when it settled a request.
    bool on_answer(const answer& decoded, const ipv4_bytes& sender);

    // When to call `due` next; nothing once every request is settled.
    std::optional<moment> next_time() const;
    bool settled() const;

    const tracked_request& operator[](std::size_t request) const { return requests[request]; }
    std::size_t size() const { return requests.size(); }
    // Answers that matched no request: late, duplicated, forged or nobody's.
    std::uint64_t ignored() const { return ignored_answers; }

private:
    std::size_t add(tracked_request request, moment now);
    tracked_request* pending_from(request_kind kind, const ipv4_bytes& sender, auto&& fits);
    void settle(tracked_request& request, request_state state, std::uint8_t status = 0);
    milliseconds pause_after(unsigned attempts) const;

    resend_timing timing;
    std::vector<tracked_request> requests;
    std::uint64_t ignored_answers = 0;
};
