// The window's change runs on the event loop.
#include "ui/change_runner.h"

#include "journal/sqlite_journal.h"

#include <QPointer>

#include <algorithm>
#include <chrono>

#include "l10n/translations.h"
#include "net/net_service.h"
#include "net/network_session.h"
#include "provisioning/printer_index.h"
#include "registry/printer_registry.h"
#include "link/link_layer.h"
#include "ui/message_box.h"
#include "ui/namespace.h"
#include "ui/window_texts.h"

namespace vornel::ui {

namespace {

// The steady clock does not jump when the system time is set, so waits and retries keep their
// length.
moment now() { return std::chrono::steady_clock::now(); }

std::uint64_t mac_key(const mac_bytes& mac) { return name_key({mac}).second; }

// What a run hands out to be sent goes out now; a verification search is broadcast.
void carry_out(change_run& run, const change_run::step& step) {
    // The results of send_write go back to the run at once under the request's own identity, so
    // that the run knows how each send went.
    if (step.search) printer_registry::instance().search();
    for (const outgoing_request& request : step.requests)
        run.sent(request.request, send_write(*request.bytes, request.to, request.device));
}

}  // namespace

// The reason is read in the system's local 8-bit encoding, unlike the other texts of a run's
// problem, which are UTF-8.
QString not_journalled_message(const std::string& reason) {
    return message_text(window_texts::not_journalled) + QStringLiteral("\r\n") + QString::fromLocal8Bit(reason.c_str());
}

QString run_problem_text(const run_problem& problem) {
    const auto wide = [](const std::string& text) { return QString::fromStdString(text).toStdWString(); };
    // The wide strings are named because the calls below take pointers into them, which must stay
    // valid until the text is made.
    const std::wstring value = wide(problem.value), detail = wide(problem.detail);
    switch (problem.kind) {
    case run_refusal::journal: return not_journalled_message(problem.journal_reason);
    case run_refusal::undo:
        // Without details of the undo problem the case falls out of the switch to the general
        // message at the end, as an entry's problem does.
        if (problem.undo) return QString::fromStdWString(undo_problem_text(*problem.undo, wide_message_text));
        break;
    case run_refusal::held_address:
        return formatted_message(window_texts::refused_address_held, value.c_str(), detail.c_str());
    case run_refusal::taken_address:
        return formatted_message(window_texts::refused_address_taken, value.c_str(), detail.c_str());
    case run_refusal::taken_mac:
        return formatted_message(window_texts::refused_mac_taken, value.c_str(), detail.c_str());
    case run_refusal::shared_address:
        // This text takes the detail before the value, the other way round from the three cases
        // above.
        return formatted_message(window_texts::refused_address_shared, detail.c_str(), value.c_str());
    case run_refusal::circle: return formatted_message(window_texts::refused_circle, detail.c_str());
    case run_refusal::entry: break;
    }
    return QString::fromStdString(utf8_message_text(problem.message));
}

// Starts a run for a dialog and keeps the dialog disabled until the run is accepted or refused. A
// refusal known at once is shown here and the dialog never gets disabled; a later one comes
// through the watcher. The dialog may be destroyed meanwhile, so both watchers check for it first.
void start_from(QWidget& dialog, std::unique_ptr<change_run> run, std::function<void()> accepted) {
    const QPointer<QWidget> alive(&dialog);
    const auto refused = change_runner::instance().start(
        std::move(run), {.accepted =
                             [alive, accepted = std::move(accepted)] {
                                 if (!alive) return;
                                 alive->setEnabled(true);
                                 accepted();
                             },
                         .refused =
                             [alive](const run_problem& problem) {
                                 if (!alive) return;
                                 alive->setEnabled(true);
                                 show_message_box(alive, run_problem_text(problem), box_icon::exclamation);
                             }});
    // Disabling after start is in time, because watchers are told only from the event loop:
    // accepted cannot have enabled the dialog before this line.
    if (refused)
        show_message_box(&dialog, run_problem_text(*refused), box_icon::exclamation);
    else
        dialog.setEnabled(false);
}

change_runner& change_runner::instance() {
    static change_runner kept;
    return kept;
}

// Opening again first closes what was open, with its runs. Without a journal path the journal
// stays null, and run_options then says that runs are not journalled.
void change_runner::open(resend_timing given_timing, send_pacing given_pacing, const network_session* given_network) {
    if (opened) close();
    if (const auto path = journal_path()) journal = std::make_unique<journal_thread>(*path);
    timing = given_timing;
    pacing = given_pacing;
    network = given_network;
    if (network) {
        const network_session::neighbour_table table = network->neighbours();
        // The pacing worked out from the system's neighbour table replaces the caller's, except
        // for the number in flight: a caller's 8 is still 8 afterwards.
        const std::size_t in_flight = pacing.in_flight;
        pacing = pacing_for_neighbours(table.entries, milliseconds(table.held_ms));
        pacing.in_flight = in_flight;
    }
    // The timer is single-shot, so drive runs only when something asks for it: a due moment, an
    // answer, the journal, a probe, or a stop or cancel.
    timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, [this] { drive(); });
    printer_registry::instance().add_answer_listener(this);
    opened = true;
}

// Runs still going stop: what was sent and not settled stays "unknown" in the journal, what was
// not sent is journalled so. Nobody is told any more. The journal's thread finishes first.
void change_runner::close() {
    if (!opened) return;
    // Stops come first, so that a run which gets its journal entries during finish() below does
    // not go on to send.
    for (const auto& r : runs) r->run->stop();
    if (journal) {
        journal->finish();  // a run waiting for its entries has them, and its stop takes effect
        for (const auto& r : runs) {
            // A stop takes effect on the next advance, so each run gets one more to give up its
            // last outcomes. They are settled without a callback, since the runs are destroyed
            // right after.
            change_run::step last = r->run->advance(now());
            if (!last.to_settle.empty()) journal->settle(std::move(last.to_settle), {});
        }
    }
    runs.clear();
    printer_registry::instance().remove_answer_listener(this);
    timer.reset();
    journal.reset();
    network = nullptr;
    opened = false;
}

// The shown function is the fallback for runs whose watcher has no use for the end; drive calls it
// only then.
void change_runner::on_ended(std::function<void(const change_run&)> shown) { show = std::move(shown); }

// Gathers what a run needs to know as it stands now. Timing, pacing and whether link frames are in
// use are fixed for that run from here on.
change_options change_runner::run_options(bool verify, bool force) const {
    change_options options;
    options.writes = timing;
    options.pacing = pacing;
    options.verify = verify;
    options.force = force;
    options.journalled = journal != nullptr;
    options.program = "vornel";
    options.by_frames = link_layer::instance().active();
    options.probe_addresses = true;
    // The lambda holds its own copy of the pointer, so the session itself must outlive the run.
    // Without a session, reachable stays unset.
    if (network)
        options.reachable = [session = network](const ipv4_bytes& ip) { return session->on_local_network(ip.data()); };
    // The records are copied, so later registry updates do not change what the run compares
    // against.
    std::vector<device_info> listed;
    listed.reserve(printer_registry::instance().records().size());
    for (const auto& record : printer_registry::instance().records()) listed.push_back(*record);
    options.listed = std::move(listed);
    return options;
}

change_row change_runner::listed_row(const device_info& record, typed_settings settings) {
    const auto& records = printer_registry::instance().records();
    // The record is found by its address in memory, not by its contents, so it must be the
    // registry's own object and not a copy. A copy would get the number of records as its place,
    // one past the last.
    const auto place = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.get() == &record; });
    return {0, {record.mac}, std::move(settings), {}, static_cast<std::size_t>(place - records.begin())};
}

// Takes over the run, has it make its first step and hands out what that asks for. A problem found
// in that step is returned and the run is dropped without its watcher being called; later problems
// go to the watcher's refused.
std::optional<run_problem> change_runner::start(std::unique_ptr<change_run> run, watcher watch) {
    if (!opened) return run_problem{0, "", "", "the window's writes are not open", "", false};
    change_run::step first = run->advance(now());
    if (run->problem()) return run->problem();
    carry_out(*run, first);
    // Each running has its own allocation because the callbacks of probes and journal keep a
    // reference to it, which must stay valid while the vector grows or closes gaps.
    auto& added = *runs.emplace_back(std::make_unique<running>());
    added.run = std::move(run);
    added.watch = std::move(watch);
    ask_probes(added, first);
    ask_journal(added, first);
    timer->start(0);  // the watchers hear from the loop
    return std::nullopt;
}

// The reference only says which run is meant; one that has already ended matches nothing. The
// timer is started so that drive advances the run and carries out what the stop changed.
void change_runner::stop(const change_run& run) {
    for (const auto& r : runs)
        if (r->run.get() == &run) r->run->stop();
    if (timer) timer->start(0);
}

// Works as stop does, but leaves it to the run's cancel what still goes on.
void change_runner::cancel(const change_run& run) {
    for (const auto& r : runs)
        if (r->run.get() == &run) r->run->cancel();
    if (timer) timer->start(0);
}

void change_runner::read_history(std::function<void(const journal_thread::read&)> shown) const {
    // Without a journal the callback is never called.
    if (journal) journal->history(std::move(shown));
}

void change_runner::ask_probes(running& r, change_run::step& step) {
    if (step.to_probe.empty()) return;
    // Holds back "accepted" in drive until the addresses have been asked about.
    r.probing = true;
    r.probes = std::make_unique<address_check>(std::move(step.to_probe),
                                               [this, &r](const std::vector<neighbour_entry>& holders) {
                                                   std::vector<address_holder> held;
                                                   held.reserve(holders.size());
                                                   for (const neighbour_entry& e : holders)
                                                       held.push_back({e.address, e.mac});
                                                   // An empty list of holders is reported too: the run
                                                   // has to hear that the check is over, not only who
                                                   // was found. The flag is cleared first, so the next
                                                   // drive can accept the run.
                                                   r.probing = false;
                                                   r.run->probed(held);
                                                   if (timer) timer->start(0);
                                               });
}

void change_runner::ask_journal(running& r, change_run::step& step) {
    if (!journal) return;
    // The run lives until the journal has answered: it is not done before, and close() waits.
    if (!step.to_record.empty()) {
        // Set before the journal is asked and cleared when it answers, so drive does not report a
        // run as accepted while its entries are still being written.
        r.recording = true;
        journal->record(std::move(step.to_record), [this, &r](const journal_thread::recorded& numbers) {
            r.recording = false;
            r.run->recorded(numbers);
            if (timer) timer->start(0);
        });
    }
    if (!step.to_settle.empty())
        journal->settle(std::move(step.to_settle), [this, &r](const journal_thread::settled& failure) {
            // The journal's result goes to the run even when all went well, and the timer lets the
            // run go on from there.
            r.run->kept(failure);
            if (timer) timer->start(0);
        });
}

void change_runner::on_answer(const answer& decoded, const ipv4_bytes& sender, const std::optional<mac_bytes>& frame) {
    if (runs.empty()) return;
    const auto* discovered = std::get_if<discovery_answer>(&decoded);
    std::optional<device_info> record;
    if (discovered) {
        // The block is decoded once for all runs, and the MAC seen on the frame, if any, is added
        // to what the printer says of itself.
        record.emplace().assign(discovered->block);
        record->frame_mac = frame;
    }
    for (const auto& r : runs) {
        // One answer settles one request: two runs asking the same printer get one each.
        if (r->run->on_answer(decoded, sender, frame)) break;
        if (!record || r->run->current_phase() != change_run::phase::verifying) continue;
        // The registry lists what is new after this: a moved printer's row is updated first.
        if (const auto shown = r->moving.find(mac_key(record->mac));
            shown != r->moving.end() && printer_registry::instance().update(shown->second, *record))
            shown->second = *record;
        r->run->found(*record, now());
    }
    // The runs only take the answer in here; drive does the sending and telling from the loop.
    timer->start(0);
}

// Maps the MAC each printer was asked to have to the record it had before, so that on_answer can
// update the listed row. The asked MAC is the key because a printer whose MAC changes answers
// under the new one.
void change_runner::follow_verification(running& r) {
    r.moving.clear();
    // Duplicates are collected and erased after the loop. Erased on sight, a MAC planned by three
    // rows would be let in again by the third.
    std::vector<std::uint64_t> twice;  // a MAC two rows plan is followed for neither
    for (const row_outcome& outcome : r.run->outcomes()) {
        if (!outcome.before || !outcome.asked) continue;
        if (!r.moving.emplace(mac_key(outcome.asked->mac), *outcome.before).second)
            twice.push_back(mac_key(outcome.asked->mac));
    }
    for (const std::uint64_t mac : twice) r.moving.erase(mac);
}

void change_runner::show_outcomes(const change_run& run) {
    for (const row_outcome& outcome : run.outcomes())
        if (outcome.status == outcome_status::changed && outcome.before && outcome.result)
            printer_registry::instance().update(*outcome.before, *outcome.result);
}

// Advances each run to the present moment, carries out its step and sets the timer for the
// earliest next one. What watchers are to hear is gathered first and told last, because a watcher
// may start, stop or close runs, which would upset the loop over them.
void change_runner::drive() {
    const moment at = now();
    struct settled_row {
        std::function<void(std::size_t, const row_outcome&)> tell;
        std::size_t row;
        row_outcome outcome;
    };
    std::vector<std::function<void()>> accepted;
    std::vector<settled_row> settled;
    std::vector<std::unique_ptr<running>> ended;
    std::optional<moment> next;
    for (std::size_t i = 0; i < runs.size();) {
        running& r = *runs[i];
        change_run::step step = r.run->advance(at);
        // The map must be ready before carry_out sends the search whose answers use it.
        if (step.new_search && r.run->current_phase() == change_run::phase::verifying) follow_verification(r);
        carry_out(*r.run, step);
        ask_probes(r, step);
        ask_journal(r, step);
        // This has to follow the two calls above, which set the flags when this very step probes
        // or records. A run with a problem is never reported as accepted from here.
        if (!r.told_accepted && !r.recording && !r.probing && !r.run->problem()) {
            r.told_accepted = true;
            if (r.watch.accepted) accepted.push_back(r.watch.accepted);
        }
        for (const std::size_t row : r.run->take_settled())
            if (r.watch.settled) settled.push_back({r.watch.settled, row, r.run->outcome(row)});
        if (step.done) {
            show_outcomes(*r.run);
            // The run moves to ended to stay alive until its watcher has been told. Erasing brings
            // the next run to place i, so i is not raised.
            ended.push_back(std::move(runs[i]));
            runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (step.next != moment::max())
            next = next ? std::min(*next, step.next) : step.next;  // else: the journal's turn
        ++i;
    }
    if (next)
        timer->start(static_cast<int>(
            std::max<std::int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(*next - at).count())));
    // The timer is set before this point, so a watcher that starts a run can bring the next drive
    // forward without being overridden.
    for (const auto& tell : accepted) tell();
    for (const settled_row& s : settled) s.tell(s.row, s.outcome);
    for (const auto& r : ended) {
        // Each ended run is told once: a problem goes to refused if the watcher has it, otherwise
        // to ended, and failing that to the function given to on_ended.
        if (r->run->problem() && r->watch.refused)
            r->watch.refused(*r->run->problem());
        else if (r->watch.ended)
            r->watch.ended(*r->run);
        else if (show)
            show(*r->run);
    }
}

}  // namespace vornel::ui
