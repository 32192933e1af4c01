// The window's changes to printers: each one a run of the engine's change_run over the printers
// the list shows, driven from the event loop, journalled where the window journals, and shown in
// the list by its outcomes.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "link/address_check.h"
#include "provisioning/change_run.h"
#include "registry/answer_listener.h"
#include "ui/journal_thread.h"
#include "ui/namespace.h"

namespace vornel::net {
class network_session;
}

namespace vornel::ui {

// What the user reads when a change could not be journalled, and so was not sent.
QString not_journalled_message(const std::string& reason);
// What the user reads when a run refused its change before sending anything.
QString run_problem_text(const run_problem& problem);

// A dialog's change (parameters, password, an undo). While the journal records it the dialog
// takes no input; then `accepted` runs (the outcome is the main dialog's to show). What refuses
// it, at once or from the journal, is a box over the dialog, which stays open for another try.
void start_from(QWidget& dialog, std::unique_ptr<change_run> run, std::function<void()> accepted);

// One per process. The application object opens it once the network is up and closes it at
// shutdown; the editing dialogs start their runs through it; the main dialog shows the outcomes
// of the runs nobody else watches. Main thread.
class change_runner : public answer_listener {
public:
    static change_runner& instance();

    // Opens the journal VORNEL_JOURNAL or the state folder names (none when it is off), on a
    // thread of its own, and listens to the registry's answers. A journal that cannot be used
    // refuses every change with its reason. `timing`: how long an unanswered request is sent
    // again before the user is told; `pacing`: how many go out at once (from `network`'s
    // neighbour table when it is given).
    void open(resend_timing timing = {}, send_pacing pacing = {}, const network_session* network = nullptr);
    void close();

    // Options for a run over the printers the registry lists now. `verify`: search again once
    // the writes have settled, as the batch does; `force`: a printer may take an address another
    // listed printer holds, as the parameter dialog allows.
    change_options run_options(bool verify, bool force) const;
    // A row that changes this listed record, picked by its place in the registry's list.
    static change_row listed_row(const device_info& record, typed_settings settings = {});

    struct watcher {
        // Once, when the run is past what could refuse it: the journal has its changes (or it
        // keeps none), and sending begins.
        std::function<void()> accepted = {};
        // Instead of `ended` (or on_ended's function), when the run ended before anything was
        // sent because the journal could not record its changes.
        std::function<void(const run_problem& problem)> refused = {};
        // Each row once, as its outcome becomes known.
        std::function<void(std::size_t row, const row_outcome& outcome)> settled = {};
        std::function<void(const change_run& run)> ended = {};
    };
    // Starts the run. What it refuses at once (the entries do not suit the printer) comes back,
    // and the run is dropped; otherwise it goes on from the event loop, and `watch` hears from it
    // there, never from inside this call; a journal that cannot record the changes ends it with
    // its problem() before anything is sent. A run without an `ended` watcher ends in on_ended's
    // function.
    std::optional<run_problem> start(std::unique_ptr<change_run> run, watcher watch);
    // Nothing more of the run is sent: it ends at once, and its watcher hears so from the loop.
    void stop(const change_run& run);
    // Nothing more of the run is sent, and it ends once what was sent has its answer or its deadline.
    void cancel(const change_run& run);
    // Where runs nobody watches end; called from the event loop's timer.
    void on_ended(std::function<void(const change_run&)> show);

    void on_answer(const answer& decoded, const ipv4_bytes& sender, const std::optional<mac_bytes>& frame) override;

    // Whether the window records its changes: false when the journal is off.
    bool journalled() const { return journal != nullptr; }
    // The journal's entries (newest first) and the watch's events (oldest first) for the history,
    // or why it cannot be read; `show` hears from the event loop. Nothing comes when the journal
    // is off.
    void read_history(std::function<void(const journal_thread::read&)> show) const;

private:
    struct running {
        std::unique_ptr<change_run> run;
        watcher watch;
        bool recording = false;  // its changes are with the journal's thread
        bool probing = false;    // its planned addresses are being checked on the wire
        std::unique_ptr<address_check> probes;
        bool told_accepted = false;
        // While it verifies: how the list shows each printer now, by its planned MAC, so that
        // its answer changes its row instead of adding one.
        std::unordered_map<std::uint64_t, device_info> moving;
    };
    change_runner() = default;
    // Advances every run, sends what is due, sets the timer for the next time, and then tells
    // the watchers, whose boxes may run a nested loop that drives again meanwhile.
    void drive();
    // Checks the step's addresses on the wire and hands the holders back to the run.
    void ask_probes(running& r, change_run::step& step);
    static void follow_verification(running& r);
    // Hands the step's journal work to the journal's thread; the run hears back from the loop.
    void ask_journal(running& r, change_run::step& step);
    // A changed printer's row takes its new settings.
    static void show_outcomes(const change_run& run);

    std::unique_ptr<journal_thread> journal;
    resend_timing timing;
    send_pacing pacing;
    const network_session* network = nullptr;
    bool opened = false;
    std::vector<std::unique_ptr<running>> runs;
    std::function<void(const change_run&)> show;
    std::unique_ptr<QTimer> timer;
};

}  // namespace vornel::ui
