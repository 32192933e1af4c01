// Requests in flight: resends and the matching of answers.
#include "provisioning/request_tracker.h"

#include <algorithm>
#include <variant>

#include "protocol/secrets.h"

namespace {

parameter_block block_of(const device_info& d) { return {d.id, d.mac, d.ip, d.mask, d.gateway, d.dhcp}; }

}  // namespace

request_tracker::~request_tracker() {
    for (tracked_request& r : requests) {
        wipe(r.bytes.data(), r.bytes.size());
        wipe(r.new_password);
    }
}

std::size_t request_tracker::add(tracked_request request, moment now) {
    wipe(request.before.password);
    wipe(request.planned.password);
    request.next_send = now;
    request.deadline = now + timing.give_up;
    requests.push_back(std::move(request));
    return requests.size() - 1;
}

std::size_t request_tracker::add_parameters(const device_info& before, const device_info& planned,
                                            std::vector<std::uint8_t> bytes, bool may_resend, moment now) {
    tracked_request r;
    r.before = before;
    r.planned = planned;
    r.bytes = std::move(bytes);
    r.may_resend = may_resend;
    return add(std::move(r), now);
}

std::size_t request_tracker::add_password(const device_info& before, std::vector<std::uint8_t> bytes,
                                          std::string new_password, moment now) {
    tracked_request r;
    r.kind = request_kind::password;
    r.before = before;
    r.planned = before;
    r.bytes = std::move(bytes);
    r.new_password = std::move(new_password);
    return add(std::move(r), now);
}

milliseconds request_tracker::pause_after(unsigned attempts) const {
    milliseconds pause = timing.first_pause;
    for (unsigned i = 1; i < attempts && pause < timing.longest_pause; ++i) pause *= 2;
    return std::min(pause, timing.longest_pause);
}

void request_tracker::settle(tracked_request& r, request_state state, std::uint8_t status) {
    r.state = state;
    r.status = status;
    wipe(r.bytes.data(), r.bytes.size());
    r.bytes.clear();
    wipe(r.new_password);
}

std::vector<outgoing_request> request_tracker::due(moment now) {
    std::vector<outgoing_request> out;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        tracked_request& r = requests[i];
        if (r.state != request_state::pending) continue;
        if (now >= r.deadline) {
            settle(r, r.failed_sends == r.attempts ? request_state::send_failed : request_state::unanswered);
            continue;
        }
        if (now < r.next_send || (r.attempts > 0 && !r.may_resend)) continue;
        ++r.attempts;
        r.next_send = now + pause_after(r.attempts);
        out.push_back({i, r.before.ip, &r.bytes});
    }
    return out;
}

void request_tracker::sent(std::size_t request, bool taken) {
    if (!taken) ++requests[request].failed_sends;
}

tracked_request* request_tracker::pending_from(request_kind kind, const ipv4_bytes& sender, auto&& fits) {
    for (tracked_request& r : requests)
        if (r.state == request_state::pending && r.attempts > 0 && r.kind == kind && fits(r, sender)) return &r;
    return nullptr;
}

bool request_tracker::on_answer(const answer& decoded, const ipv4_bytes& sender) {
    tracked_request* matched = nullptr;
    request_state state = request_state::confirmed;
    std::uint8_t status = 0;
    if (const auto* a = std::get_if<parameters_answer>(&decoded)) {
        // From the old address or the new one, with exactly the record asked for.
        matched = pending_from(request_kind::parameters, sender, [&a](const tracked_request& r, const ipv4_bytes& from) {
            return (from == r.before.ip || from == r.planned.ip) && a->block == block_of(r.planned);
        });
    } else if (const auto* a = std::get_if<password_answer>(&decoded)) {
        matched = pending_from(request_kind::password, sender, [&a](const tracked_request& r, const ipv4_bytes& from) {
            return from == r.before.ip && a->header_id == r.before.id && a->password_ansi == r.new_password;
        });
    } else if (const auto* a = std::get_if<status_answer>(&decoded)) {
        // A printer that refused kept its address and ID. Code 0 refuses nothing, and without
        // the record it cannot confirm either.
        const auto kind = a->kind == update_password ? request_kind::password : request_kind::parameters;
        if (a->status != 0 && (a->kind == update_password || a->kind == update_parameters))
            matched = pending_from(kind, sender, [&a](const tracked_request& r, const ipv4_bytes& from) {
                return from == r.before.ip && a->header_id == r.before.id;
            });
        status = a->status;
        state = request_state::refused;
        // A resent password change refused for its old password: the first one took effect, most likely.
        if (matched && kind == request_kind::password && matched->attempts > 1 && status == status_password_error)
            state = request_state::uncertain;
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
    for (const tracked_request& r : requests) {
        if (r.state != request_state::pending) continue;
        const moment at = r.attempts > 0 && !r.may_resend ? r.deadline : std::min(r.next_send, r.deadline);
        if (!next || at < *next) next = at;
    }
    return next;
}

bool request_tracker::settled() const {
    return std::none_of(requests.begin(), requests.end(),
                        [](const tracked_request& r) { return r.state == request_state::pending; });
}
