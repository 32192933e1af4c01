// The window's writes on the event loop.
#include "ui/window_writes.h"

#include <algorithm>
#include <chrono>

#include "l10n/translations.h"
#include "net/net_service.h"
#include "provisioning/messages.h"
#include "registry/device_manager.h"

namespace {

// A steady clock keeps the resend times right when the system's time is changed.
moment now() { return std::chrono::steady_clock::now(); }

}  // namespace

QString not_journalled_message(const std::string& reason) {
    return message_text(messages::not_journalled) + QStringLiteral("\r\n") + QString::fromLocal8Bit(reason.c_str());
}

window_writes& window_writes::instance() {
    static window_writes kept;
    return kept;
}

// With no journal path, writes go out unrecorded. If the journal cannot be opened, the reason
// stays in problem, and set_parameters() and change_password() refuse with it.
void window_writes::open(resend_timing timing) {
    if (writes) close();
    if (const auto path = journal_path()) {
        auto opened = sqlite_journal::open(*path, false);
        if (auto* ready = std::get_if<std::unique_ptr<sqlite_journal>>(&opened)) journal = std::move(*ready);
        else problem = std::get<std::string>(opened);
    }
    writes = std::make_unique<printer_writes>(journal.get(), "vornel", timing);
    timer = std::make_unique<QTimer>();
    // The timer fires once per start; send_due() sets it again while something remains to be sent
    // or timed out.
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, [this] {
        send_due();
        tell_settled();
    });
    device_manager::instance().add_answer_listener(this);
}

// What has settled goes into the journal; writes still unsettled stay "unknown" there.
void window_writes::close() {
    if (!writes) return;
    // Called for its effect on the journal; the outcomes are dropped and no owner is told.
    writes->take_settled();
    device_manager::instance().remove_answer_listener(this);
    // The timer goes before the writes its callback uses, and the writes go before the journal
    // they point to.
    timer.reset();
    owners.clear();
    writes.reset();
    journal.reset();
    problem.clear();
}

void window_writes::on_settled(std::function<void(const write_outcome&)> shown) { show = std::move(shown); }

std::optional<std::string> window_writes::set_parameters(const device_info& before, const device_info& planned,
                                                         const std::wstring& password, std::int64_t undo_of,
                                                         std::function<void(const write_outcome&)> own) {
    if (!problem.empty()) return problem;
    if (!writes) return std::string("the window's writes are not open");
    // A resend to the old address must not reach another printer that holds it.
    const auto& records = device_manager::instance().records();
    // Records are compared by identity, so before must be the registry's own record: a copy would
    // meet its original at the same address and turn resending off.
    const bool may_resend = std::none_of(records.begin(), records.end(), [&](const auto& other) {
        return other.get() != &before && other->ip == before.ip;
    });
    if (auto refused = writes->set_parameters(before, planned, password, may_resend, undo_of)) return refused;
    // The request just added has the last number: with three requests, its outcome will carry 2.
    if (own) owners.emplace(writes->requests() - 1, std::move(own));
    send_due();
    return std::nullopt;
}

std::optional<std::string> window_writes::change_password(const device_info& before, const std::wstring& old_password,
                                                          const std::wstring& new_password) {
    if (!problem.empty()) return problem;
    if (!writes) return std::string("the window's writes are not open");
    if (auto refused = writes->change_password(before, old_password, new_password)) return refused;
    send_due();
    return std::nullopt;
}

void window_writes::on_answer(const answer& decoded, const ipv4_bytes& sender) {
    if (!writes) return;
    // Restarting the timer at 0 replaces the pending wait; its callback runs send_due(), which
    // sets the next one.
    if (writes->on_answer(decoded, sender)) timer->start(0);  // the user hears of it from the loop
}

void window_writes::send_due() {
    net_service& service = net_service::instance();
    for (const outgoing_request& request : writes->due(now()))
        writes->sent(request.request, service.send_to(request.bytes->data(), static_cast<std::int32_t>(request.bytes->size()),
                                                      request.to.data()));
    // Rounded up so that the timer does not fire early: 2.3 ms left gives 3, and an overdue time
    // gives 0.
    if (const auto next = writes->next_time())
        timer->start(static_cast<int>(
            std::max<std::int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(*next - now()).count())));
}

void window_writes::tell_settled() {
    // The outcomes are taken out first, so a nested call does not tell them again.
    const auto settled = writes->take_settled();
    // A box runs a nested loop, which may send and tell again meanwhile; an owner may send more.
    for (const write_outcome& outcome : settled) {
        // An outcome with an owner goes to that owner instead of the general callback.
        if (const auto owner = owners.find(outcome.request); owner != owners.end()) {
            // Moved out and erased before the call, because the owner may add entries to the map
            // and invalidate the iterator.
            const auto tell = std::move(owner->second);
            owners.erase(owner);
            tell(outcome);
        } else if (show) {
            show(outcome);
        }
    }
}
