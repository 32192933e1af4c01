// The one table of write requests in flight: what was asked of which printer, when to send it
// (first and again), and which answer settles it. An answer counts only when it says what the
// request asked for, comes from where the printer can be, and follows a send the system took;
// anything else is ignored and counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "protocol/wire.h"
#include "provisioning/moment.h"
#include "registry/device_info.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

enum class request_kind { parameters, password };

enum class request_state {
    pending,      // waiting to be sent, or sent with no answer yet
    confirmed,    // the printer answered with what was asked
    refused,      // the printer answered with a status code (`status`)
    unanswered,   // no answer by the deadline
    send_failed,  // the system could not send it at all
    not_sent,     // stopped before it was ever sent
};

// Pauses between sends of an unanswered request: `first_pause`, doubling up to `longest_pause`,
// until `give_up` after its first send.
struct resend_timing {
    milliseconds first_pause{200};
    milliseconds longest_pause{400};
    milliseconds give_up{3000};
};

// How fast first sends go out, so that thousands of them all reach their printers: at most
// `in_flight` requests sent and unsettled at once, and at most `new_destinations` first sends in
// any `window` (each may need a new entry in the kernel's neighbour table, which keeps a
// resolved entry up to 45 s and 5 s more, and drops what it has no room for). The defaults fit
// the kernel's: three quarters of 1,024 entries.
struct send_pacing {
    std::size_t in_flight = 256;
    std::size_t new_destinations = 768;
    milliseconds window{50000};
};

// For a kernel neighbour table of `entries` whose resolved entries are held for `held`: three
// quarters of it, the rest left to whatever else this computer talks to.
send_pacing pacing_for_neighbours(std::size_t entries, milliseconds held);

struct tracked_request {
    request_kind kind = request_kind::parameters;
    device_info before;               // the printer as its discovery answer showed it
    device_info planned;              // parameters: the record asked for; password: as before
    std::vector<std::uint8_t> bytes;  // what goes on the wire, sent again unchanged; wiped once settled
    std::string new_password;         // password: the new password's bytes, to know its answer; wiped too
    // Password: the change from the new password to itself, which changes nothing and tells
    // whether the printer has the new one; sent instead once a resend was refused for its old password.
    std::vector<std::uint8_t> probe;
    bool probing = false;
    bool probe_sent = false;
    std::uint8_t probe_refusal = 0;  // the code of a refusal of the probe, waiting out a late confirmation
    bool refusal_unseen = false;     // a probe's refusal the next call to `due` has yet to shorten the deadline for
    bool may_resend = true;          // false where the old address may by now belong to another printer
    // Each resend goes to the planned address as well, which nobody else holds: checked free, or
    // left by a printer that confirmed leaving it.
    bool may_resend_there = false;
    // The request whose confirmation this one waits for before its first send (its printer must
    // first leave the address this one moves to); not sent if that one ends otherwise.
    std::optional<std::size_t> after;
    unsigned attempts = 0;  // datagrams handed out
    unsigned rounds = 0;    // times it was sent: a resend of a move is two datagrams, one to each address
    unsigned failed_sends = 0;
    moment next_send;
    moment deadline;  // from the first send
    request_state state = request_state::pending;
    std::uint8_t status = 0;  // refused: the printer's code
};

// A datagram the front end sends now, then reports with `sent`.
struct outgoing_request {
    std::size_t request;
    ipv4_bytes to;
    // The device that answered the search, where frames are seen: a write in a frame to it
    // reaches exactly that device, whoever else holds its address.
    std::optional<mac_bytes> device;
    const std::vector<std::uint8_t>* bytes;  // valid until the next call into the tracker
};

class request_tracker {
public:
    explicit request_tracker(resend_timing resends = {}, send_pacing first_send_pacing = {})
        : timing(resends), pacing(first_send_pacing) {}
    ~request_tracker();
    request_tracker(const request_tracker&) = delete;
    request_tracker& operator=(const request_tracker&) = delete;

    // A request `after` another is held back, and the requests behind it go on.
    std::size_t add_parameters(const device_info& before, const device_info& planned, std::vector<std::uint8_t> bytes,
                               bool may_resend, std::optional<std::size_t> after = {}, bool may_resend_there = false);
    // `probe`: the request from the new password to itself.
    std::size_t add_password(const device_info& before, std::vector<std::uint8_t> bytes,
                             std::vector<std::uint8_t> probe, std::string new_password);

    // The sends due at `now`, in the order the requests were added: first sends as the pacing
    // allows, and resends. Requests past their deadline settle as unanswered (or send_failed
    // when no send ever went out).
    std::vector<outgoing_request> due(moment now);
    // Whether the system took the datagram handed out for `request`.
    void sent(std::size_t request, bool taken);
    // Every answer that arrives, decoded, with its sender and, where frames are seen, the
    // Ethernet source of its frame. True when it belongs to a request (settled it, or told what
    // to ask next).
    bool on_answer(const answer& decoded, const ipv4_bytes& sender, const std::optional<mac_bytes>& frame = {});
    // Nothing more is sent: requests never sent settle as not_sent; those sent stay pending,
    // and an answer may still settle them.
    void stop();

    // When to call `due` next; nothing once every request is settled (or, stopped, none can be
    // by time).
    std::optional<moment> next_time() const;
    bool settled() const;

    const tracked_request& operator[](std::size_t request) const { return requests[request]; }
    std::size_t size() const { return requests.size(); }
    // Requests sent at least once, and requests settled: for a progress line.
    std::size_t sent_count() const { return first_sent; }
    std::size_t settled_count() const { return requests.size() - unsettled; }
    // Answers that matched no request: late, duplicated, forged or nobody's.
    std::uint64_t ignored() const { return ignored_answers; }

private:
    std::size_t add(tracked_request request);
    tracked_request* pending_from(request_kind kind, const ipv4_bytes& sender, const std::optional<mac_bytes>& frame,
                                  auto&& fits);
    void settle(tracked_request& request, request_state state, std::uint8_t status = 0);
    milliseconds pause_after(unsigned rounds) const;
    // Whether the pacing lets one more first send go at `now`.
    bool may_send_first(moment now);
    void send_first(std::size_t request, moment now, std::vector<outgoing_request>& out);
    void release_held(moment now, std::vector<outgoing_request>& out);
    void resend(std::size_t request, std::vector<outgoing_request>& out);

    resend_timing timing;
    send_pacing pacing;
    std::vector<tracked_request> requests;
    std::size_t next_unsent = 0;    // requests go out first in the order they were added
    std::vector<std::size_t> held;  // passed over, waiting for the request they follow
    std::size_t first_sent = 0;
    std::vector<std::size_t> in_flight;  // sent and pending
    std::deque<moment> first_sends;      // within the pacing's window
    std::size_t unsettled = 0;
    bool stopped = false;
    std::uint64_t ignored_answers = 0;
};

}  // namespace vornel::provisioning
