// Bringing printers to what the user asked, sans-I/O: a search for them, the checks against
// what they answered, the writes (sent again while unanswered), a verification search, and
// one outcome per row. `set` is a plan of one row, `apply` a plan of many, `passwd` a row
// that changes a password. Every front end drives it the same way:
//
//   step s = run.advance(now);
//   if (s.new_search) clear the registry's records and drop every answer still queued (a
//                     search counts only what answers its own requests);
//   if (s.search) send one search request;
//   for each request in s.requests: send it, then run.sent(request, whether it went out);
//   if (s.to_probe is not empty) find out which devices hold those addresses on the link and
//                     hand back run.probed(...);
//   if (s.to_record is not empty) record it in the journal and hand back run.recorded(...);
//   if (s.to_settle is not empty) keep it in the journal and hand back run.kept(...);
//   then feed run.found(...) and run.on_answer(...) as they come, until s.next or s.done.
//   On Ctrl+C (or any reason to stop) call run.stop(): nothing more is sent, and it is done
//   once the journal has what it must keep.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "provisioning/entry_checks.h"
#include "provisioning/journal.h"
#include "provisioning/moment.h"
#include "provisioning/outcome.h"
#include "provisioning/printer_index.h"
#include "provisioning/printer_name.h"
#include "provisioning/request_tracker.h"
#include "provisioning/search_session.h"
#include "provisioning/typed_settings.h"
#include "provisioning/undo_check.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

struct change_row {
    int line = 0;  // in the plan file, from 1; 0 when typed on the command line
    printer_name name;
    typed_settings settings;  // a parameter change: what was typed; the rest stays
    // An undo: the entry whose before-values go back, through check_undo instead of `settings`.
    std::optional<undo_entry> undo = {};
    // The listed printer the row changes, by its place among those the run was given (a front
    // end's list): it is not looked for by name, and `name` only tells it in messages.
    std::optional<std::size_t> listed = {};
};

// A device that answered for an address on the link.
struct address_holder {
    ipv4_bytes address;
    mac_bytes mac;
};

struct change_options {
    search_plan search;  // for both searches; `wanted` is filled from the rows
    resend_timing writes;
    send_pacing pacing;
    bool dry_run = false;  // search and check, send nothing
    bool verify = true;    // search again after the writes
    bool force = false;    // a planned IP another printer holds is allowed
    // A write is sent although other listed printers answer from its printer's address (each of
    // them takes it too), and a planned MAC address another printer has is allowed.
    bool force_identity = false;
    // Writes go in frames to the device each printer answered from (layer 2), so printers that
    // share an address can be told apart: a write to one of them is not refused.
    bool by_frames = false;
    // Each planned address other than its printer's own, and each free address a circle of moves
    // goes through, is checked free on the wire first, in a dry run too: the run hands them out
    // once in a step's `to_probe` and waits (`next` is moment::max()) until probed() says which
    // devices hold them. One held by a device that is no listed printer is refused unless `force`;
    // a held one is never chosen to go through.
    bool probe_addresses = false;
    // Whether an address lies in one of this computer's subnets: a printer moved elsewhere
    // cannot answer a search, so it cannot be verified.
    std::function<bool(const ipv4_bytes&)> reachable = [](const ipv4_bytes&) { return true; };
    // Each change is recorded before it is sent: the run hands its changes out once, in a step's
    // `to_record`, and sends nothing until recorded() answers; their outcomes come out in
    // `to_settle`, and the run is done once kept() answers. The journal may answer later, from
    // another thread's work: the run waits without a time of its own (`next` is moment::max()).
    bool journalled = false;
    std::string program = "vornel-cli";
    // The printers a front end lists already, in its order: the run starts from them with no
    // first search (the verification search still runs).
    std::optional<std::vector<device_info>> listed = {};
};

// What stood in the way of a run, for each front end to word: `message` is the engine's own
// sentence (English, or the entry check's text), the rest what a front end needs to say it its way.
enum class run_refusal {
    entry,           // an entry check refused a typed value (`message` is its text)
    undo,            // the undo check refused (`undo`)
    journal,         // the journal could not record the changes (`journal_reason`)
    held_address,    // `value`, the planned address, answers for a device no listed printer (`detail`: its MAC)
    taken_address,   // `value` is another listed printer's address (`detail`: that printer)
    taken_mac,       // `value` is another listed printer's MAC address (`detail`: that printer)
    shared_address,  // `detail` printers answer from `value`, the address the write would go to
    circle,          // moves round in a circle, and no free address to go through
};

// What was asked, found wrong once the printers answered: nothing is sent.
struct run_problem {
    int line = 0;            // the row's plan line, 0 for none
    std::string field = {};  // "ip", "mac", ...; empty for the row as a whole
    std::string value = {};  // what was typed
    std::string message = {};
    std::string allowed = {};         // what the field takes; empty when the message says it
    bool input = true;                // false: not the entries but the printer or the journal stood in the way
    std::string journal_reason = {};  // set when the journal could not record the plan
    // A run forced (change_options::force) would send it all the same: each front end says how.
    bool overridable = false;
    run_refusal kind = run_refusal::entry;
    std::string detail = {};
    std::optional<undo_problem> undo = {};
};

class change_run {
public:
    // Parameter changes with the printers' current password.
    change_run(std::vector<change_row> rows, std::wstring password, change_options options, moment start);
    // A password change of the one printer the row names.
    change_run(change_row row, std::wstring old_password, std::wstring new_password, change_options options,
               moment start);
    ~change_run();
    change_run(const change_run&) = delete;
    change_run& operator=(const change_run&) = delete;

    struct step {
        bool new_search = false;  // a search begins: the registry's records go first
        bool search = false;      // send one search request
        std::vector<outgoing_request> requests;
        std::vector<ipv4_bytes> to_probe;
        std::vector<journal_change> to_record;
        std::vector<journal_settlement> to_settle;
        bool done = false;
        moment next;
    };
    step advance(moment now);
    // A record the registry listed for the first time in the current search.
    void found(const device_info& record, moment now);
    // True when the answer settled one of the run's requests (or told it what to ask next).
    bool on_answer(const answer& decoded, const ipv4_bytes& sender, const std::optional<mac_bytes>& frame = {});
    void sent(std::size_t request, bool taken);
    // The devices found holding a step's `to_probe` addresses, by their MAC addresses.
    void probed(const std::vector<address_holder>& holders);
    // The journal's answer to a step's `to_record`: the entries' numbers in the changes' order,
    // or why they could not be recorded (then nothing is sent and the run is refused).
    void recorded(const std::variant<std::vector<std::int64_t>, std::string>& numbers);
    // The journal's answer to a step's `to_settle`: why it could not keep them, if it could not.
    void kept(std::optional<std::string> failure);
    // Ends the run in any phase: nothing more is sent; what was never sent ends "not sent", what
    // was sent ends by what is known of it; the journal is told. At once, unless the run waits
    // for the journal to record its changes: then once it has.
    void stop();
    // A gentler stop, for a user who cancels: nothing more is sent and no verification search
    // follows, but what was sent is still waited for until its answer or its deadline.
    void cancel();

    enum class phase { searching, writing, verifying, done };
    phase current_phase() const { return stage; }
    // The first search's printers, for listings and conflicts.
    const std::vector<device_info>& printers() const { return first_search.printers(); }
    // Set when the run ended before anything was sent because the entries do not suit the printers.
    const std::optional<run_problem>& problem() const { return refusal; }
    // Warnings worth a word, such as a gateway outside the subnet.
    const std::vector<std::string>& warnings() const { return notes; }
    // Why the journal could not keep the outcomes (their entries stay "unknown"), if it could not.
    const std::optional<std::string>& journal_problem() const { return settle_failure; }
    // One outcome per row, in the rows' order: final once done, else what is known so far.
    std::vector<row_outcome> outcomes() const;
    row_outcome outcome(std::size_t row) const;
    // The rows whose outcome is known since the last call, each once, in the rows' order: those
    // decided before any write, those whose write has settled, and once done, all the rest.
    // Before the verification search a changed row is only the printer's confirmation.
    std::vector<std::size_t> take_settled();
    // Whether the row's write has gone out (or been handed out to go) at least once.
    bool handed_out(std::size_t row) const;
    // While writing: requests in all, sent at least once, and settled.
    struct write_progress {
        std::size_t requests, sent, settled;
    };
    write_progress progress() const { return {tracker.size(), tracker.sent_count(), tracker.settled_count()}; }
    std::uint64_t ignored_answers() const { return tracker.ignored(); }

private:
    struct row_state {
        change_row row;
        std::optional<device_info> before;
        std::size_t before_index = 0;  // in the first search's printers
        std::optional<device_info> planned;
        std::optional<std::size_t> request;
        std::int64_t entry = 0;  // in the journal
        row_outcome outcome;
        bool decided = false;  // outcome final before any write (not found, unchanged, ...)
        // The row whose printer must leave this row's planned address before this one is sent.
        std::optional<std::size_t> waits_for = {};
        // A free address the printer moves to first, to make room in a circle of moves; its
        // request, which the row waiting for this one waits for instead.
        std::optional<ipv4_bytes> detour = {};
        std::optional<std::size_t> detour_request = {};
    };
    void resolve();
    void resolve_row(row_state& state, const printer_index& listed);
    void resolve_undo(row_state& state);
    // Settles a checked row that changes nothing, or any row of a dry run.
    void decide_unsent(row_state& state, bool changes);
    std::optional<std::pair<const row_state*, std::size_t>> ending_alike(
        std::uint64_t (*key)(const device_info&)) const;
    void check_collisions();
    void check_identities();
    // Each move onto an address another printer of the run leaves waits for it; a circle of
    // such moves goes through a free address, and is refused when there is none.
    void order_moves();
    // Picks the free address a row's printer goes through; false when there is none.
    bool choose_detour(row_state& state);
    // Hands out the addresses to check on the wire; false when there is none to check.
    bool ask_to_probe();
    // What follows the checks: the dry run's end, the refusal's, or the writes.
    void after_checks();
    void start_writes();
    // Hands out every change about to be sent to be recorded; false when there is none to record.
    bool ask_to_record();
    void add_requests();
    void proceed(moment now, step& out);
    bool needs_verification() const;
    bool may_have_changed(const row_state& state) const;
    void conclude();
    row_outcome concluded(const row_state& state) const;
    journal_outcome journal_outcome_of(const row_state& state) const;

    std::vector<row_state> rows;
    std::wstring password, new_password;
    bool password_change;
    change_options options;
    search_session first_search;
    std::optional<search_session> second_search;
    request_tracker tracker;
    phase stage = phase::searching;
    bool search_begun = false;
    std::optional<run_problem> refusal;
    std::vector<std::string> notes;
    std::optional<std::string> settle_failure;
    enum class awaiting { none, probes, recording, settling };
    awaiting waiting = awaiting::none;
    std::vector<ipv4_bytes> to_probe;  // handed out by the next step
    std::unordered_set<std::uint64_t> probed_addresses;
    unsigned probe_rounds = 0;
    // Addresses a detour may not take: every listed printer's, now and as planned, gateways,
    // detours taken, and what was found held on the wire.
    std::unordered_set<std::uint64_t> unfit_for_detours;
    std::vector<journal_change> to_record;  // handed out by the next step
    std::vector<journal_settlement> to_settle;
    bool stop_once_recorded = false;
    printer_index holders_by_mac;  // the verification search's printers, once it is over
    bool concluding = false;       // the outcomes are final from here
    std::vector<bool> told;        // by row: handed out by take_settled
};

// For a journal that answers at once (the CLI's, the tests'): does a step's journal work and
// hands the answers back to the run; true when there was any (then advance again at once).
bool keep_in_journal(change_run& run, const change_run::step& step, change_journal& kept_in);

}  // namespace vornel::provisioning
