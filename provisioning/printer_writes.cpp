// Journalled, resent writes to listed printers and their outcomes.
#include "provisioning/printer_writes.h"

#include <variant>

#include "protocol/secrets.h"
#include "protocol/text_forms.h"
#include "protocol/wire.h"
#include "provisioning/entry_checks.h"

namespace {

// Each write is recorded in the journal first, when there is one, then built into request bytes
// and queued in the tracker, which decides when to send it and which answer settles it. The
// tracker's requests, `entries` and `reported` share one index, so every successful `record` must
// be followed by exactly one add to the tracker. `take_settled` walks that index, hands out each
// finished request once and turns its state into a journal outcome.
journal_outcome journal_outcome_of(request_state state) {
    switch (state) {
    case request_state::confirmed: return journal_outcome::confirmed;
    case request_state::refused: return journal_outcome::refused;
    case request_state::unanswered: return journal_outcome::unanswered;
    case request_state::send_failed: return journal_outcome::send_failed;
    case request_state::not_sent: return journal_outcome::send_failed;
    case request_state::pending: break;
    }
    return journal_outcome::unknown;
}

// The request holds passwords, so the caller's array is wiped as soon as its bytes are copied. The
// tracker takes over the vector and wipes it once the request settles.
template <std::size_t size>
std::vector<std::uint8_t> taken_bytes(std::array<std::uint8_t, size>& request) {
    std::vector<std::uint8_t> bytes(request.begin(), request.end());
    wipe(request.data(), request.size());
    return bytes;
}

}  // namespace

printer_writes::printer_writes(journal* record_to, std::string program, resend_timing timing)
    : record_to(record_to), program(std::move(program)), tracker(timing) {}

std::optional<std::string> printer_writes::record(journal_kind kind, const device_info& before, const device_info& asked,
                                                  std::int64_t undo_of) {
    std::int64_t entry = 0;
    if (record_to) {
        journal_change change{kind, program, before, asked, undo_of};
        // These are the journal's own copies, so the caller's records keep their passwords.
        wipe(change.before.password);
        wipe(change.asked.password);
        const auto recorded = record_to->record({change});
        // Returning before the vectors grow keeps their index in step with the tracker, which gets
        // no request either.
        if (const auto* reason = std::get_if<std::string>(&recorded)) return *reason;
        entry = std::get<std::vector<std::int64_t>>(recorded).front();
    }
    // Without a journal the entry is 0, which `take_settled` passes over when it settles entries.
    entries.push_back(entry);
    reported.push_back(false);
    return std::nullopt;
}

std::optional<std::string> printer_writes::set_parameters(const device_info& before, const device_info& planned,
                                                          const std::wstring& password, bool may_resend,
                                                          std::int64_t undo_of) {
    if (auto refused = record(journal_kind::parameters, before, planned, undo_of)) return refused;
    auto current = wide_to_ansi_exact(password);  // the entry checks made sure it is exact
    if (!current) current.emplace();
    // The request is made out to the ID the printer has now and carries the planned one: changing
    // 1001 to 1002 passes 1001 first and 1002 in the block.
    auto request = build_set_params_request(before.id, *current,
                                            {planned.id, planned.mac, planned.ip, planned.mask, planned.gateway,
                                             planned.dhcp});
    wipe(*current);
    tracker.add_parameters(before, planned, taken_bytes(request), may_resend);
    return std::nullopt;
}

std::optional<std::string> printer_writes::change_password(const device_info& before, const std::wstring& old_password,
                                                           const std::wstring& new_password) {
    // A password change alters no other field, so the same record stands for before and after.
    if (auto refused = record(journal_kind::password, before, before)) return refused;
    auto current = wide_to_ansi_exact(old_password);
    auto next = wide_to_ansi_exact(new_password);
    if (!current) current.emplace();
    if (!next) next.emplace();
    auto request = build_password_request(before.id, *current, *next);
    // Built now because both passwords are wiped before this returns, while the tracker may need
    // the probe much later.
    auto probe = build_password_request(before.id, *next, *next);
    wipe(*current);
    tracker.add_password(before, taken_bytes(request), taken_bytes(probe), *next);  // the tracker wipes its copies once settled
    wipe(*next);
    return std::nullopt;
}

std::vector<outgoing_request> printer_writes::due(moment now) { return tracker.due(now); }

void printer_writes::sent(std::size_t request, bool taken) { tracker.sent(request, taken); }

bool printer_writes::on_answer(const answer& decoded, const ipv4_bytes& sender) {
    return tracker.on_answer(decoded, sender);
}

std::vector<write_outcome> printer_writes::take_settled() {
    std::vector<write_outcome> settled;
    std::vector<journal_settlement> outcomes;
    for (std::size_t i = 0; i < tracker.size(); ++i) {
        const tracked_request& r = tracker[i];
        if (r.state == request_state::pending || reported[i]) continue;
        // Marked before the journal is asked, so a failure to settle there does not report the
        // request again.
        reported[i] = true;
        if (record_to && entries[i]) {
            const std::string detail =
                r.state == request_state::refused ? wide_to_utf8(status_message(r.status, r.before.id)) : std::string();
            outcomes.push_back({entries[i], journal_outcome_of(r.state), detail});
        }
        settled.push_back({r.kind, r.before, r.state, r.status, i});
    }
    // All outcomes go to the journal in one call. With none to settle, `journal_failure` keeps its
    // earlier value.
    if (!outcomes.empty()) journal_failure = record_to->settle(outcomes);
    return settled;
}
