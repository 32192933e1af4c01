// Requests in flight: pacing, resends and the matching of answers.
#include "provisioning/request_tracker.h"

#include <algorithm>
#include <variant>

#include "protocol/secrets.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

namespace {

parameter_block block_of(const device_info& d) { return {d.id, d.mac, d.ip, d.mask, d.gateway, d.dhcp}; }

void wipe_bytes(std::vector<std::uint8_t>& bytes) {
    wipe(bytes.data(), bytes.size());
    bytes.clear();
}

}  // namespace

request_tracker::~request_tracker() {
    for (tracked_request& r : requests) {
        wipe_bytes(r.bytes);
        wipe_bytes(r.probe);
        wipe(r.new_password);
    }
}

std::size_t request_tracker::add(tracked_request request) {
    requests.push_back(std::move(request));
    ++unsettled;
    return requests.size() - 1;
}

std::size_t request_tracker::add_parameters(const device_info& before, const device_info& planned,
                                            std::vector<std::uint8_t> bytes, bool may_resend,
                                            std::optional<std::size_t> after, bool may_resend_there) {
    tracked_request r;
    r.before = before;
    r.planned = planned;
    r.bytes = std::move(bytes);
    r.may_resend = may_resend;
    r.may_resend_there = may_resend_there && planned.ip != before.ip && !planned.dhcp;
    r.after = after;
    return add(std::move(r));
}

std::size_t request_tracker::add_password(const device_info& before, std::vector<std::uint8_t> bytes,
                                          std::vector<std::uint8_t> probe, std::string new_password) {
    tracked_request r;
    r.kind = request_kind::password;
    r.before = before;
    r.planned = before;
    r.bytes = std::move(bytes);
    r.probe = std::move(probe);
    r.new_password = std::move(new_password);
    return add(std::move(r));
}

send_pacing pacing_for_neighbours(std::size_t entries, milliseconds held) {
    send_pacing pacing;
    pacing.new_destinations = std::max<std::size_t>(entries * 3 / 4, 16);
    pacing.window = held;
    return pacing;
}

milliseconds request_tracker::pause_after(unsigned rounds) const {
    milliseconds pause = timing.first_pause;
    for (unsigned i = 1; i < rounds && pause < timing.longest_pause; ++i) pause *= 2;
    return std::min(pause, timing.longest_pause);
}

void request_tracker::settle(tracked_request& r, request_state state, std::uint8_t status) {
    r.state = state;
    r.status = status;
    wipe_bytes(r.bytes);
    wipe_bytes(r.probe);
    wipe(r.new_password);
    --unsettled;
}

bool request_tracker::may_send_first(moment now) {
    while (!first_sends.empty() && first_sends.front() + pacing.window <= now) first_sends.pop_front();
    return in_flight.size() < pacing.in_flight && first_sends.size() < pacing.new_destinations;
}

std::vector<outgoing_request> request_tracker::due(moment now) {
    std::vector<outgoing_request> out;
    for (std::size_t i : in_flight) {
        tracked_request& r = requests[i];
        if (r.state != request_state::pending) continue;  // settled by an answer since the last call
        // A refusal of the probe may have been the answer to a resend of the first request: a
        // confirmation of the probe still wins for a while.
        if (r.refusal_unseen) {
            r.deadline = std::min(r.deadline, now + timing.longest_pause);
            r.refusal_unseen = false;
        }
        if (now >= r.deadline) {
            if (r.probe_refusal)
                settle(r, request_state::refused, r.probe_refusal);
            else
                settle(r, r.failed_sends == r.attempts ? request_state::send_failed : request_state::unanswered);
            continue;
        }
        if (stopped || now < r.next_send || !r.may_resend) continue;
        if (r.probing && !r.probe_sent) {
            r.probe_sent = true;
            r.deadline = now + timing.give_up;
        }
        r.next_send = now + pause_after(++r.rounds);
        resend(i, out);
    }
    std::erase_if(in_flight, [this](std::size_t i) { return requests[i].state != request_state::pending; });
    if (stopped) return out;
    release_held(now, out);
    for (; next_unsent < requests.size() && may_send_first(now); ++next_unsent) {
        if (requests[next_unsent].after)
            held.push_back(next_unsent);
        else
            send_first(next_unsent, now, out);
    }
    release_held(now, out);
    return out;
}

// Those held back go out once the request they follow is confirmed; none if it ended otherwise,
// and then none that follow them either.
void request_tracker::release_held(moment now, std::vector<outgoing_request>& out) {
    for (bool settled_one = true; settled_one;) {
        settled_one = false;
        std::erase_if(held, [&](std::size_t i) {
            const request_state first = requests[*requests[i].after].state;
            if (first == request_state::pending) return false;
            if (first != request_state::confirmed) {
                settle(requests[i], request_state::not_sent);
                settled_one = true;
                return true;
            }
            if (!may_send_first(now)) return false;
            send_first(i, now, out);
            return true;
        });
    }
}

// A resend of a move that may goes to the address the printer moves to as well: once it has
// taken the change and its answer was lost, only there can it answer again, and a move whose
// confirmation is lost (a detour making room, say) holds up every move behind it.
void request_tracker::resend(std::size_t i, std::vector<outgoing_request>& out) {
    tracked_request& r = requests[i];
    ++r.attempts;
    out.push_back({i, r.before.ip, r.before.frame_mac, &r.bytes});
    if (!r.may_resend_there) return;
    // A device that sent its own MAC address sends its new one once it has it.
    std::optional<mac_bytes> device = r.before.frame_mac;
    if (device && !r.before.claims_other_mac()) device = r.planned.mac;
    ++r.attempts;
    out.push_back({i, r.planned.ip, device, &r.bytes});
}

void request_tracker::send_first(std::size_t i, moment now, std::vector<outgoing_request>& out) {
    tracked_request& r = requests[i];
    r.attempts = 1;
    r.rounds = 1;
    r.next_send = now + pause_after(1);
    r.deadline = now + timing.give_up;
    first_sends.push_back(now);
    in_flight.push_back(i);
    ++first_sent;
    out.push_back({i, r.before.ip, r.before.frame_mac, &r.bytes});
}

void request_tracker::sent(std::size_t request, bool taken) {
    if (!taken) ++requests[request].failed_sends;
}

void request_tracker::stop() {
    stopped = true;
    for (; next_unsent < requests.size(); ++next_unsent) settle(requests[next_unsent], request_state::not_sent);
    for (std::size_t i : held) settle(requests[i], request_state::not_sent);
    held.clear();
}

tracked_request* request_tracker::pending_from(request_kind kind, const ipv4_bytes& sender,
                                               const std::optional<mac_bytes>& frame, auto&& fits) {
    // Where frames are seen, the answer must come from the device the request went to (or, once
    // it took a new MAC address, from that one): printers sharing an address look alike otherwise.
    const auto from_device = [&frame](const tracked_request& r) {
        return !frame || !r.before.frame_mac || *frame == *r.before.frame_mac || *frame == r.planned.mac;
    };
    for (std::size_t i : in_flight) {
        tracked_request& r = requests[i];
        // Until the system takes one of its sends, the request cannot have reached its printer:
        // what answers it is an earlier run's or somebody else's.
        if (r.state == request_state::pending && r.kind == kind && r.failed_sends < r.attempts && from_device(r) &&
            fits(r, sender))
            return &r;
    }
    return nullptr;
}

bool request_tracker::on_answer(const answer& decoded, const ipv4_bytes& sender,
                                const std::optional<mac_bytes>& frame) {
    tracked_request* matched = nullptr;
    request_state state = request_state::confirmed;
    std::uint8_t status = 0;
    if (const auto* written = std::get_if<parameters_answer>(&decoded)) {
        // From the old address or the new one, with exactly the record asked for.
        matched = pending_from(
            request_kind::parameters, sender, frame, [&written](const tracked_request& r, const ipv4_bytes& from) {
                return (from == r.before.ip || from == r.planned.ip) && written->block == block_of(r.planned);
            });
    } else if (const auto* changed = std::get_if<password_answer>(&decoded)) {
        matched = pending_from(request_kind::password, sender, frame,
                               [&changed](const tracked_request& r, const ipv4_bytes& from) {
                                   return from == r.before.ip && changed->header_id == r.before.id &&
                                          changed->password_bytes == r.new_password;
                               });
    } else if (const auto* refusal = std::get_if<status_answer>(&decoded)) {
        // A printer that refused kept its address and ID. Code 0 refuses nothing, and without
        // the record it cannot confirm either.
        const auto kind = refusal->kind == update_password ? request_kind::password : request_kind::parameters;
        if (refusal->status != 0 && (refusal->kind == update_password || refusal->kind == update_parameters))
            matched = pending_from(kind, sender, frame, [&refusal](const tracked_request& r, const ipv4_bytes& from) {
                return from == r.before.ip && refusal->header_id == r.before.id;
            });
        status = refusal->status;
        state = request_state::refused;
        // A resent password change refused for its old password: either the first one took
        // effect or none did. Asking with the new password as the current one tells which.
        if (matched && kind == request_kind::password && status == status_password_error &&
            (matched->probing || (matched->attempts > 1 && !matched->probe.empty()))) {
            if (!matched->probing) {
                matched->probing = true;
                wipe_bytes(matched->bytes);
                matched->bytes = std::move(matched->probe);
                matched->probe.clear();
                matched->may_resend = true;
            } else if (matched->probe_sent && !matched->probe_refusal) {
                matched->probe_refusal = status;
                matched->refusal_unseen = true;
            }
            return true;
        }
    }
    if (!matched) {
        if (!std::holds_alternative<ignored_datagram>(decoded) && !std::holds_alternative<discovery_answer>(decoded))
            ++ignored_answers;
        return false;
    }
    settle(*matched, state, status);
    return true;
}

std::optional<moment> request_tracker::next_time() const {
    std::optional<moment> next;
    const auto consider = [&next](moment at) {
        if (!next || at < *next) next = at;
    };
    for (std::size_t i : in_flight) {
        const tracked_request& r = requests[i];
        if (r.state != request_state::pending) continue;
        consider(stopped || !r.may_resend ? r.deadline : std::min(r.next_send, r.deadline));
    }
    // Room for first sends opens when a request in flight settles (an answer, or its deadline
    // above) or when the oldest first send leaves the window.
    const bool held_ready = std::any_of(held.begin(), held.end(), [this](std::size_t i) {
        return requests[*requests[i].after].state == request_state::confirmed;
    });
    if (!stopped && (next_unsent < requests.size() || held_ready) && in_flight.size() < pacing.in_flight &&
        !first_sends.empty())
        consider(first_sends.front() + pacing.window);
    return next;
}

bool request_tracker::settled() const { return unsettled == 0; }

}  // namespace vornel::provisioning
