// Recording and settling the window's changes.
#include "ui/window_journal.h"

#include "protocol/text_forms.h"
#include "provisioning/entry_checks.h"

window_journal& window_journal::instance() {
    static window_journal kept;
    return kept;
}

// This leaves one of three states that record() tells apart: no path, so changes pass unrecorded;
// a usable journal; or a stored problem that refuses each change.
void window_journal::open() {
    const auto path = journal_path();
    if (!path) return;
    auto opened = sqlite_journal::open(*path, false);
    if (auto* ready = std::get_if<std::unique_ptr<sqlite_journal>>(&opened)) journal = std::move(*ready);
    else problem = std::get<std::string>(opened);
}

void window_journal::close() {
    unsettled.clear();
    journal.reset();
    problem.clear();
}

std::string window_journal::record(const device_info& device, const device_info& asked, journal_kind kind) {
    if (!problem.empty()) return problem;
    if (!journal) return {};
    journal_change change{kind, "vornel", device, asked, 0};
    // `change` holds copies, so the passwords are blanked for the journal alone and the caller's
    // records keep theirs.
    change.before.password.clear();
    change.asked.password.clear();
    const auto recorded = journal->record(change);
    if (const auto* reason = std::get_if<std::string>(&recorded)) return *reason;
    // New entries join at the back and settle_oldest takes from the front: with entries 7 and 8
    // waiting for one printer, its first answer settles 7.
    unsettled[&device].push_back(std::get<std::int64_t>(recorded));
    return {};
}

void window_journal::settle_oldest(const device_info& device, journal_outcome outcome, const std::string& detail) {
    const auto it = unsettled.find(&device);
    if (it == unsettled.end()) return;
    journal->settle(it->second.front(), outcome, detail);
    it->second.pop_front();
    // Empty queues are removed, so a queue that is found has a front().
    if (it->second.empty()) unsettled.erase(it);
}

void window_journal::not_sent(const device_info& device) {
    settle_oldest(device, journal_outcome::send_failed, "the system refused to send it");
}

void window_journal::answered(const device_info& device, std::uint8_t status) {
    if (status == 0) settle_oldest(device, journal_outcome::confirmed, "");
    else settle_oldest(device, journal_outcome::refused, wide_to_utf8(status_message(status, device.id)));
}

// The queues are keyed by record address. A later record could be allocated at the same address
// and would inherit the old entries.
void window_journal::forget_records() { unsettled.clear(); }
