// A plan from search to outcome.
#include "provisioning/change_run.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "protocol/secrets.h"
#include "protocol/text_forms.h"
#include "provisioning/address_number.h"
#include "provisioning/excerpt.h"
#include "provisioning/record_text.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

namespace {

// Filled by position, so the order here must stay that of parameter_block's own members.
parameter_block block_of(const device_info& d) { return {d.id, d.mac, d.ip, d.mask, d.gateway, d.dhcp}; }

// A refusal's words as the window shows them, line break and all, without carriage returns.
std::string refusal_text(std::uint8_t status, std::int32_t id) {
    std::string text = wide_to_utf8(status_message(status, id));
    std::erase(text, '\r');
    return text;
}

std::string summaries(const std::vector<const device_info*>& printers) {
    std::string text;
    for (const device_info* d : printers) text.append(text.empty() ? "" : "; ").append(record_summary(*d));
    return text;
}

// Copies the names, because the constructor starts the search from them before it moves the rows
// themselves into place.
std::vector<printer_name> wanted_names(const std::vector<change_row>& rows) {
    std::vector<printer_name> names;
    names.reserve(rows.size());
    for (const change_row& row : rows) names.push_back(row.name);
    return names;
}

// Takes the plan by value: the caller's options.search stays whole, and the verification search
// can start from it again with other names.
search_plan with_wanted(search_plan plan, std::vector<printer_name> names) {
    plan.wanted = std::move(names);
    return plan;
}

// The request carries a password, so its buffer is wiped as soon as the bytes are copied out. That
// is why the parameter is a reference that can be written to, and why a temporary cannot be
// passed.
std::vector<std::uint8_t> bytes_of(auto& request) {
    std::vector<std::uint8_t> bytes(request.begin(), request.end());
    wipe(request.data(), request.size());
    return bytes;
}

// Only the number from name_key is kept, not the other half of its pair, so address keys and MAC
// keys belong in separate sets and maps.
std::uint64_t ip_key(const ipv4_bytes& ip) { return name_key({ip}).second; }

// The first search: the one a front end's list stands for, or a search for the rows' printers.
search_session opening_search(std::optional<std::vector<device_info>>& listed, search_plan plan,
                              std::vector<printer_name> wanted, moment start) {
    // Without a given list the rows' names are searched for. With one, its records are moved into
    // the session and the option is emptied, so later code must read them through printers(), not
    // through options.listed.
    if (!listed) return search_session(with_wanted(std::move(plan), std::move(wanted)), start);
    search_session given(std::move(*listed));
    listed.reset();
    return given;
}

// The highest address of the printer's subnet that is neither its network's nor its broadcast
// address nor one of `used`.
std::optional<ipv4_bytes> free_address(const device_info& printer, const std::unordered_set<std::uint64_t>& used) {
    const std::uint32_t mask = host_order(printer.mask);
    const std::uint32_t network = host_order(printer.ip) & mask;
    const std::uint32_t broadcast = network | ~mask;
    if (broadcast - network < 2) return std::nullopt;
    for (std::uint32_t host = broadcast - 1; host > network; --host)
        if (!used.contains(ip_key(address_of(host)))) return address_of(host);
    return std::nullopt;
}

}  // namespace

// The initialisers lean on order: options must be built before first_search and tracker, which
// read it, and the names are taken from plan_rows before the body moves the rows away.
change_run::change_run(std::vector<change_row> plan_rows, std::wstring current_password, change_options run_options,
                       moment start)
    : password(std::move(current_password)),
      password_change(false),
      options(std::move(run_options)),
      first_search(opening_search(options.listed, options.search, wanted_names(plan_rows), start)),
      tracker(options.writes, options.pacing) {
    // Rows are large (three records in an outcome): each is made in place, once.
    rows.reserve(plan_rows.size());
    for (change_row& row : plan_rows) rows.emplace_back().row = std::move(row);
    told.assign(rows.size(), false);
}

// A password change is a run of one row. password_change then switches off the checks on addresses
// and MACs, the ordering of moves and the verification, since the planned record equals the
// present one.
change_run::change_run(change_row row, std::wstring old_password, std::wstring wanted_password,
                       change_options run_options, moment start)
    : password(std::move(old_password)),
      new_password(std::move(wanted_password)),
      password_change(true),
      options(std::move(run_options)),
      first_search(opening_search(options.listed, options.search, {row.name}, start)),
      tracker(options.writes, options.pacing) {
    rows.push_back(row_state{std::move(row), {}, 0, {}, {}, 0, {}, false});
    told.assign(1, false);
}

// Both passwords live as long as the run, because requests are built from them only after the
// search, the checks and the journal's answer.
change_run::~change_run() {
    wipe(password);
    wipe(new_password);
}

// While an answer from the journal or the probes is awaited, the stages stand still. What is asked
// for is exchanged out of the run, so each batch is handed over once, and a caller that drops a
// step's lists will not see them again. The done flag is overruled at the end because conclude()
// can finish the stages while the outcomes still have to be settled in the journal.
change_run::step change_run::advance(moment now) {
    step out;
    if (waiting == awaiting::none) proceed(now, out);
    out.to_probe = std::exchange(to_probe, {});
    out.to_record = std::exchange(to_record, {});
    out.to_settle = std::exchange(to_settle, {});
    if (waiting != awaiting::none) {
        out.done = false;
        out.next = moment::max();  // nothing to do until the journal or the probes answer
    }
    return out;
}

// The stages are tested one after another rather than in a switch, so one call can pass from a
// finished search through the writes into the verification. Each block returns while its stage
// still has something to wait for.
void change_run::proceed(moment now, step& out) {
    if (stage == phase::searching) {
        const search_session::step s = first_search.advance(now);
        out.new_search = !search_begun && !s.done;  // a list given is no search
        search_begun = true;
        out.search = s.send;
        out.next = s.next;
        if (!s.done) return;
        resolve();
        if (waiting != awaiting::none) return;
    }
    if (stage == phase::writing) {
        // Requests falling due are collected before the tracker is asked whether it has settled.
        // While it has not, next_time() must hold a value, as it is dereferenced unchecked.
        out.requests = tracker.due(now);
        if (!tracker.settled()) {
            out.next = *tracker.next_time();
            return;
        }
        if (!needs_verification()) {
            conclude();
        } else {
            // Printers are looked for by planned MAC, since their IP address may just have
            // changed, and concluded() looks up the found records by the same MAC.
            std::vector<printer_name> macs;
            // Only the printers that may have taken their change are looked for.
            for (const row_state& r : rows)
                if (r.request && !r.decided && may_have_changed(r)) macs.push_back({r.planned->mac});
            second_search.emplace(with_wanted(options.search, std::move(macs)), now);
            stage = phase::verifying;
            out.new_search = true;
        }
    }
    if (stage == phase::verifying) {
        const search_session::step s = second_search->advance(now);
        // The first search may have asked for a send in this same call, so its flag is kept rather
        // than overwritten.
        out.search = out.search || s.send;
        out.next = s.next;
        if (!s.done) return;
        conclude();
    }
    out.done = true;
    out.next = now;
}

// A record goes to the search of the current stage. One that arrives while writes are under way,
// or after the end, is dropped.
void change_run::found(const device_info& record, moment now) {
    if (stage == phase::searching) first_search.found(record, now);
    if (stage == phase::verifying) second_search->found(record, now);
}

bool change_run::on_answer(const answer& decoded, const ipv4_bytes& sender, const std::optional<mac_bytes>& frame) {
    return tracker.on_answer(decoded, sender, frame);
}

void change_run::sent(std::size_t request, bool taken) { tracker.sent(request, taken); }

// Answers the to_record list of an earlier step, with either the entry numbers or the reason for
// failure. A call when no recording is awaited is ignored.
void change_run::recorded(const std::variant<std::vector<std::int64_t>, std::string>& numbers) {
    if (waiting != awaiting::recording) return;
    waiting = awaiting::none;
    if (const auto* reason = std::get_if<std::string>(&numbers)) {
        refusal = run_problem{.message = "cannot record the change in the journal, so nothing was sent: " + *reason,
                              .input = false,
                              .journal_reason = *reason,
                              .kind = run_refusal::journal};
        stage = phase::done;
        return;
    }
    // The numbers are dealt out by position: this loop must pick the same rows in the same order
    // as ask_to_record(), and the journal must return one number for each change it was given.
    auto entry = std::get<std::vector<std::int64_t>>(numbers).begin();
    for (row_state& r : rows)
        if (!r.decided && r.before) r.entry = *entry++;
    // The requests are added even when a stop is pending, because conclude() passes over rows
    // without a request. Their journal entries would otherwise never be settled.
    add_requests();
    if (stop_once_recorded) stop();
}

// A failure to settle does not alter any row's outcome, for the printers have already been written
// to. It is only kept, and the next advance() reports the run as done.
void change_run::kept(std::optional<std::string> failure) {
    if (waiting != awaiting::settling) return;
    waiting = awaiting::none;
    settle_failure = std::move(failure);
}

// What a stop does depends on how far the run is. During the search or the probes, rows simply end
// as not sent. While the journal is recording, the stop is put off until the entry numbers are
// known. Once writes exist, they are concluded from whatever state they have reached. After the
// end it does nothing, even if the last settling is still awaited.
void change_run::stop() {
    if (waiting == awaiting::probes) waiting = awaiting::none;  // nothing was sent yet
    if (waiting == awaiting::recording) {
        stop_once_recorded = true;
        return;
    }
    if (stage == phase::done) return;
    // The probes are asked for while the stage is still searching, so a stop during them also ends
    // here. Every row is overwritten, including those already decided as unchanged or not found.
    if (stage == phase::searching) {
        for (row_state& r : rows) {
            r.decided = true;
            r.outcome.status = outcome_status::not_sent;
            r.outcome.message = "interrupted before the printers answered: nothing was sent";
        }
        stage = phase::done;
        return;
    }
    tracker.stop();
    // A verification cut short shows nothing either way.
    second_search.reset();
    conclude();
}

// Gentler than stop() during the writes: nothing is concluded here, and the next advance() reads
// the tracker's state and goes on from it, without a verification search. In any other stage, or
// while the journal is recording, it is the same as stop().
void change_run::cancel() {
    if (stage != phase::writing || waiting == awaiting::recording) return stop();
    tracker.stop();
    options.verify = false;
}

// The order matters: every row needs its planned record before rows can be compared, and
// order_moves() runs only on a plan that was not refused. The first refusal ends the checks, so
// one problem is reported at a time. If probes are asked for, the run pauses here and probed()
// carries on to after_checks().
void change_run::resolve() {
    printer_index listed;
    for (std::size_t i = 0; i < printers().size(); ++i) listed.add(printers()[i], i);
    for (row_state& state : rows) {
        resolve_row(state, listed);
        if (refusal) break;
    }
    if (!refusal && !options.force_identity) check_identities();
    if (!refusal && !options.force) check_collisions();
    if (!refusal) order_moves();
    if (!refusal && options.probe_addresses && ask_to_probe()) return;
    after_checks();
}

// Must be reached once per run, or the note on the detour would be added twice. Only a dry run has
// rows that are both decided and given a detour, as a moving row of a real run is still undecided
// here.
void change_run::after_checks() {
    for (row_state& r : rows)
        if (r.decided && r.detour) r.outcome.message += " (by way of " + ip_text(*r.detour) + ", to make room)";
    if (refusal || options.dry_run) {
        stage = phase::done;
        return;
    }
    start_writes();
}

// Returns true when the run now has to wait for probed(), and false when there is no new address
// to ask about, so that the caller goes on at once.
bool change_run::ask_to_probe() {
    // Each address once: a later round checks only the free addresses chosen since.
    const auto ask = [&](const ipv4_bytes& address) {
        if (probed_addresses.insert(ip_key(address)).second) to_probe.push_back(address);
    };
    for (const row_state& r : rows) {
        // Rows a dry run marked as would_change are probed like those of a real run, so both meet
        // the same refusals.
        if (!r.planned || (r.decided && r.outcome.status != outcome_status::would_change)) continue;
        // With DHCP on, the planned address is not the one the printer will take, so nobody is
        // asked about it.
        if (r.planned->ip != r.before->ip && !r.planned->dhcp) ask(r.planned->ip);
        if (r.detour) ask(*r.detour);
    }
    if (to_probe.empty()) return false;
    ++probe_rounds;
    waiting = awaiting::probes;
    return true;
}

void change_run::probed(const std::vector<address_holder>& holders) {
    if (waiting != awaiting::probes) return;
    waiting = awaiting::none;
    // Devices the run knows: a listed printer at an address is the IP checks' to judge (it may
    // be leaving it), whatever the wire says.
    std::unordered_set<std::uint64_t> known;
    for (const device_info& d : printers()) {
        // A printer may answer in a frame whose MAC differs from the one in its record. Both are
        // entered, or a listed printer could pass for a stranger.
        known.insert(name_key({d.mac}).second);
        if (d.frame_mac) known.insert(name_key({*d.frame_mac}).second);
    }
    std::unordered_map<std::uint64_t, const address_holder*> strangers;
    std::unordered_set<std::uint64_t> held;
    for (const address_holder& h : holders) {
        // Any holder, listed or not, makes an address unfit to go through. Only a holder with an
        // unknown MAC can refuse a planned address below.
        held.insert(ip_key(h.address));
        unfit_for_detours.insert(ip_key(h.address));
        if (!known.contains(name_key({h.mac}).second)) strangers.emplace(ip_key(h.address), &h);
    }
    for (const row_state& r : rows) {
        // Rows that keep their address are passed over, as its holder is the printer itself. With
        // force, planned addresses are not refused, but detours are still looked at further down.
        if (!r.planned || r.planned->ip == r.before->ip || options.force) continue;
        if (r.decided && r.outcome.status != outcome_status::would_change) continue;
        const auto stranger = strangers.find(ip_key(r.planned->ip));
        if (stranger == strangers.end()) continue;
        refusal = run_problem{.line = r.row.line,
                              .field = "ip",
                              .value = ip_text(r.planned->ip),
                              .message = ip_text(r.planned->ip) +
                                         " is held on the link by a device that is no listed printer (MAC " +
                                         mac_text(stranger->second->mac) + "): choose a free address",
                              .overridable = true,
                              .kind = run_refusal::held_address,
                              .detail = mac_text(stranger->second->mac)};
        return after_checks();
    }
    // A free address found held is not gone through: another is chosen and checked in turn.
    bool chosen_again = false;
    for (row_state& r : rows) {
        if (!r.detour || !held.contains(ip_key(*r.detour))) continue;
        constexpr unsigned most_rounds = 8;
        if (probe_rounds >= most_rounds || !choose_detour(r)) return after_checks();
        chosen_again = true;
    }
    if (chosen_again && ask_to_probe()) return;
    after_checks();
}

// Settles which printer a row means and what it is to become. Afterwards the row is either
// decided, or has both before and planned set, or the run has a refusal. Later steps dereference
// planned on the strength of that.
void change_run::resolve_row(row_state& state, const printer_index& listed) {
    const auto& found = printers();
    std::vector<std::size_t> picked;
    // A row with a place in the list means that printer alone, even if others share its name. A
    // place past the end of the list leaves nothing picked and ends as not found.
    if (state.row.listed && *state.row.listed < found.size()) picked.push_back(*state.row.listed);
    const std::vector<std::size_t>& matches = state.row.listed ? picked : listed.named(state.row.name);
    row_outcome& out = state.outcome;
    if (matches.size() != 1) {
        state.decided = true;
        if (matches.empty()) {
            out.status = outcome_status::not_found;
            out.message = "no printer " + printer_name_text(state.row.name) + " answered";
            return;
        }
        std::vector<const device_info*> holders;
        holders.reserve(matches.size());
        for (std::size_t i : matches) holders.push_back(&found[i]);
        out.status = outcome_status::ambiguous;
        const bool by_mac = std::holds_alternative<mac_bytes>(state.row.name.value);
        out.message = std::to_string(matches.size()) + " printers answer to " + printer_name_text(state.row.name) +
                      ": " + summaries(holders) +
                      (by_mac ? "; they share one MAC address, so nothing was sent to them: give one another MAC first"
                              : "; nothing was sent to them: name one by its MAC address");
        return;
    }
    // The place in the list is kept next to the copy of the record, because ending_alike() must
    // tell the printer from others with equal values.
    state.before_index = matches[0];
    state.before = found[matches[0]];
    out.before = state.before;
    if (state.row.undo) {
        resolve_undo(state);
        return;
    }
    // The record stays as it is, so later code can read planned without a special case. There is
    // no comparing the old password with the new here: the row always counts as a change.
    if (password_change) {
        state.planned = state.before;
        decide_unsent(state, true);
        return;
    }
    param_entry entry;
    entry.password_text = password;
    // A refused password is named by its field only and its text is left out, as the refusal is
    // meant to be shown. Other values are quoted as an excerpt.
    if (const auto problem = check_settings(state.row.settings, &*state.before, entry)) {
        const bool secret = problem->field == entry_field::password;
        refusal = run_problem{state.row.line, field_key(problem->field),
                              secret ? std::string() : excerpt(typed_value(state.row.settings, problem->field)),
                              wide_to_utf8(problem->message), field_rule(problem->field)};
        return;
    }
    state.planned = planned_record(entry, *state.before);
    // A gateway outside the subnet is no reason to refuse, only a note. The line prefix is left
    // out for rows whose line is 0.
    if (gateway_outside_subnet(entry))
        notes.push_back((state.row.line ? "line " + std::to_string(state.row.line) + ": " : std::string()) +
                        "the gateway " + ip_text(state.planned->gateway) + " is outside the printer's subnet");
    decide_unsent(state, params_changed(entry, *state.before));
}

// Works from the journal's change instead of typed settings: check_undo() gets the whole list, and
// yields either a planned record or the reason why not. Only a failed field check fills in the
// field, value and allowed range and counts as an input error. Only a taken address can be
// overridden.
void change_run::resolve_undo(row_state& state) {
    std::vector<const device_info*> listed;
    for (const device_info& d : printers()) listed.push_back(&d);
    const auto checked = check_undo(*state.row.undo, listed, password, options.force);
    if (const auto* problem = std::get_if<undo_problem>(&checked)) {
        const auto& failed = problem->failed_check;
        refusal = run_problem{.line = state.row.line,
                              .field = failed ? field_key(failed->field) : "",
                              .value = failed ? problem->detail : "",
                              .message = undo_problem_message(*problem, state.row.undo->number),
                              .allowed = failed ? field_rule(failed->field) : "",
                              .input = failed.has_value(),
                              .overridable = problem->reason == undo_refusal::address_taken,
                              .kind = run_refusal::undo,
                              .undo = *problem};
        return;
    }
    const undo_plan& plan = std::get<undo_plan>(checked);
    state.planned = plan.planned;
    if (plan.gateway_outside_subnet)
        notes.push_back("the gateway " + ip_text(state.planned->gateway) + " is outside the printer's subnet");
    decide_unsent(state, plan.changes);
}

// Decides rows for which nothing will be sent. A change in a real run is deliberately left
// undecided, since that is the mark by which the later steps choose the rows to record and send.
void change_run::decide_unsent(row_state& state, bool changes) {
    row_outcome& out = state.outcome;
    if (!changes) {
        state.decided = true;
        out.status = outcome_status::unchanged;
        out.result = state.before;
    } else if (options.dry_run) {
        state.decided = true;
        out.status = outcome_status::would_change;
        out.message = password_change ? "the password would change" : differences(*state.before, *state.planned);
        out.result = state.planned;
    }
}

// The first row that leaves its printer with a value (`key` of a record) another printer ends
// with once the plan is carried out (a printer outside the plan included; the first row naming
// a printer counts), and that other printer's place.
std::optional<std::pair<const change_run::row_state*, std::size_t>> change_run::ending_alike(
    std::uint64_t (*key)(const device_info&)) const {
    // Every printer starts with its present key, and planned keys then replace those of the
    // printers being changed. Comparing end states lets chains and swaps through: with .10 going
    // to .11 and .11 to .12, the final keys are .11 and .12, and nothing clashes.
    const auto& found = printers();
    std::vector<std::uint64_t> final_keys;
    final_keys.reserve(found.size());
    for (const device_info& d : found) final_keys.push_back(key(d));
    std::vector<bool> planned(found.size(), false);
    for (const row_state& r : rows) {
        if (!r.planned || planned[r.before_index]) continue;
        planned[r.before_index] = true;
        final_keys[r.before_index] = key(*r.planned);
    }
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> ending_with;
    for (std::size_t i = 0; i < final_keys.size(); ++i) ending_with[final_keys[i]].push_back(i);
    for (const row_state& r : rows) {
        // A row that keeps its value is not blamed, even if another printer shares it already.
        // Only a change that leads to a shared value counts.
        if (!r.planned || key(*r.planned) == key(*r.before)) continue;
        if (r.decided && r.outcome.status == outcome_status::unchanged) continue;
        for (std::size_t i : ending_with[key(*r.planned)])
            if (i != r.before_index) return std::pair{&r, i};
    }
    return std::nullopt;
}

// No two printers may end with one IP address.
void change_run::check_collisions() {
    if (password_change) return;
    // The key function is passed as a plain function pointer, so this lambda cannot capture
    // anything.
    const auto taken = ending_alike([](const device_info& d) { return ip_key(d.ip); });
    if (!taken) return;
    const row_state& r = *taken->first;
    const std::string other = record_summary(printers()[taken->second]);
    refusal = run_problem{.line = r.row.line,
                          .field = "ip",
                          .value = ip_text(r.planned->ip),
                          .message = ip_text(r.planned->ip) + " is the IP address of another printer (" + other + ")",
                          .overridable = true,
                          .kind = run_refusal::taken_address,
                          .detail = other};
}

// A write goes to an address: it must reach one printer only, unless it goes in a frame to the
// device that answered; and no two printers may end with one MAC address, their one stable name.
void change_run::check_identities() {
    const auto& found = printers();
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> at_address;
    for (std::size_t i = 0; i < found.size(); ++i) at_address[ip_key(found[i].ip)].push_back(i);
    for (const row_state& r : rows) {
        if (!r.before || r.decided || (options.by_frames && r.before->frame_mac)) continue;
        // The list includes the row's own printer, so a single entry is the normal case and two
        // mean that somebody else answers from there too.
        const std::vector<std::size_t>& sharing = at_address[ip_key(r.before->ip)];
        if (sharing.size() < 2) continue;
        std::vector<const device_info*> holders;
        holders.reserve(sharing.size());
        for (std::size_t i : sharing) holders.push_back(&found[i]);
        refusal =
            run_problem{.line = r.row.line,
                        .value = ip_text(r.before->ip),
                        .message = std::to_string(sharing.size()) + " printers answer from " + ip_text(r.before->ip) +
                                   ": they cannot be told apart by address, and each would take the change (" +
                                   summaries(holders) + "); connect them one at a time to give each its own address",
                        .input = false,
                        .overridable = true,
                        .kind = run_refusal::shared_address,
                        .detail = std::to_string(sharing.size())};
        return;
    }
    if (password_change) return;
    const auto taken = ending_alike([](const device_info& d) { return name_key({d.mac}).second; });
    if (!taken) return;
    const row_state& r = *taken->first;
    const std::string other = record_summary(found[taken->second]);
    refusal =
        run_problem{.line = r.row.line,
                    .field = "mac",
                    .value = mac_text(r.planned->mac),
                    .message = mac_text(r.planned->mac) + " is the MAC address of another printer (" + other + ")",
                    .overridable = true,
                    .kind = run_refusal::taken_mac,
                    .detail = other};
}

// Gives each move that needs an address another row is leaving a wait for that row. With .10 going
// to .11 and .11 going to .12, the first row waits for the second. Waits that form a circle would
// never be released, so one printer of the circle gets a detour.
void change_run::order_moves() {
    if (password_change) return;
    const auto& found = printers();
    std::unordered_map<std::uint64_t, std::size_t> holders;
    for (const device_info& d : found) ++holders[ip_key(d.ip)];
    const auto moves = [](const row_state& r) { return r.planned && r.planned->ip != r.before->ip; };
    // The address each row's printer alone holds and leaves.
    std::unordered_map<std::uint64_t, std::size_t> left_by;
    // An address with several holders is not free when one of them leaves, so no row is made to
    // wait for it.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (moves(rows[i]) && holders[ip_key(rows[i].before->ip)] == 1) left_by.emplace(ip_key(rows[i].before->ip), i);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!moves(rows[i])) continue;
        const auto leaving = left_by.find(ip_key(rows[i].planned->ip));
        if (leaving != left_by.end() && leaving->second != i) rows[i].waits_for = leaving->second;
    }
    // A detour must not be an address or gateway in use now, nor one that the plan is about to
    // bring into use. Addresses found held by the probes are added later.
    for (const device_info& d : found) unfit_for_detours.insert({ip_key(d.ip), ip_key(d.gateway)});
    for (const row_state& r : rows)
        if (r.planned) unfit_for_detours.insert({ip_key(r.planned->ip), ip_key(r.planned->gateway)});
    // Each row waits for one at most: a walk along the waits ends, or comes round to itself.
    enum : unsigned char { unseen, on_walk, walked };
    std::vector<unsigned char> mark(rows.size(), unseen);
    for (std::size_t start = 0; start < rows.size(); ++start) {
        std::vector<std::size_t> walk;
        std::optional<std::size_t> at = start;
        // The walk stops at a row that waits for nobody or at one already marked. Meeting a row
        // marked on_walk means this very walk has closed a circle, while walked means an earlier
        // walk has dealt with it.
        for (; at && mark[*at] == unseen; at = rows[*at].waits_for) {
            mark[*at] = on_walk;
            walk.push_back(*at);
        }
        if (at && mark[*at] == on_walk && options.force_identity) {
            // With force_identity the circle is not resolved by a detour. Each wait in it is
            // cleared in turn until the walk meets a row already cleared, so these writes do not
            // wait for one another.
            for (std::size_t next = *at; rows[next].waits_for;)
                next = *std::exchange(rows[next].waits_for, std::nullopt);
        } else if (at && mark[*at] == on_walk) {
            if (!choose_detour(rows[*at])) return;
        }
        // Without this, a later walk that reaches one of these rows would take it for a circle of
        // its own.
        for (std::size_t i : walk) mark[i] = walked;
    }
}

// The row must lie on a closed circle of waits, which is kept as it is: its final move still
// waits, and only the first hop is added. On failure it sets the refusal itself, so callers just
// return.
bool change_run::choose_detour(row_state& first) {
    first.detour = free_address(*first.before, unfit_for_detours);
    if (first.detour) {
        // Taken at once, so that two circles in one subnet never go through the same address.
        unfit_for_detours.insert(ip_key(*first.detour));
        return true;
    }
    // Follows the waits once round. Two printers swapping .10 and .11 give "10 -> 11 -> 10", with
    // the full addresses in place of the last bytes.
    std::string circle = ip_text(first.before->ip);
    const row_state* next = &first;
    do {
        circle += " -> " + ip_text(next->planned->ip);
        next = &rows[*next->waits_for];
    } while (next != &first);
    refusal = run_problem{.line = first.row.line,
                          .field = "ip",
                          .value = ip_text(first.planned->ip),
                          .message = "the plan moves printers round in a circle (" + circle +
                                     ") and no address of their subnet is free to go through: whichever goes "
                                     "first, a write would reach two printers",
                          .kind = run_refusal::circle,
                          .detail = circle};
    return false;
}

// The whole run's changes in one go, before the first is sent: all recorded, or none sent.
bool change_run::ask_to_record() {
    // Returns true when the run must wait for recorded(), which then adds the requests. False, for
    // a run without a journal or with nothing to send, leaves that to start_writes().
    if (!options.journalled) return false;
    for (const row_state& r : rows) {
        if (r.decided || !r.before) continue;
        journal_change change{password_change ? journal_kind::password : journal_kind::parameters, options.program,
                              *r.before, *r.planned, r.row.undo ? r.row.undo->number : 0};
        to_record.push_back(std::move(change));
    }
    if (to_record.empty()) return false;
    waiting = awaiting::recording;
    // The stage moves on before a request exists. advance() does not look at the tracker until the
    // journal has answered, and stop() and cancel() test for the recording first.
    stage = phase::writing;
    return true;
}

void change_run::start_writes() {
    if (!ask_to_record()) add_requests();
}

// Turns the undecided rows into tracked requests, in two passes: one final write for each row,
// then the detours. With a swap where row 0 has the detour, its detour goes first, row 1 waits for
// that, and row 0's final write waits for row 1.
void change_run::add_requests() {
    const auto& found = printers();
    // How many listed printers hold each address now, and how many rows move a printer to it
    // without waiting for it to be left.
    std::unordered_map<std::uint64_t, std::size_t> holders, arrivals;
    for (const device_info& d : found) ++holders[ip_key(d.ip)];
    for (const row_state& r : rows)
        if (r.planned && !r.waits_for) ++arrivals[ip_key(r.planned->ip)];
    // Each write's place in the tracker, to name the one a move waits for; detours come last.
    std::vector<std::size_t> place(rows.size(), 0), detour_place(rows.size(), 0);
    // These numbers foretell the tracker's own, so both loops must match the adding loops below in
    // condition and order. With three rows, the second unchanged and the first with a detour, the
    // places are 0 and 1 and the detour gets 2.
    std::size_t next = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].decided && rows[i].before) place[i] = next++;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].decided && rows[i].detour) detour_place[i] = next++;
    for (row_state& r : rows) {
        if (r.decided || !r.before) continue;
        auto current = wide_to_locale_exact(password);  // checked to be exact before
        if (password_change) {
            auto wanted = wide_to_locale_exact(new_password);
            auto request = build_password_request(r.before->id, current.value_or(""), wanted.value_or(""));
            // The probe gives the new password as both the current and the wanted one, so a
            // printer that has already taken the change ends up with the password it has.
            auto probe = build_password_request(r.before->id, wanted.value_or(""), wanted.value_or(""));
            r.request = tracker.add_password(*r.before, bytes_of(request), bytes_of(probe), wanted.value_or(""));
            if (wanted) wipe(*wanted);
        } else {
            // A resend to the old address must not reach another printer that holds it, or will
            // before this one has left it.
            const std::uint64_t old_ip = ip_key(r.before->ip);
            // A row that keeps its address is itself counted among the arrivals there, so one
            // arrival is expected. For a move from .10 to .20 none is: a single other row heading
            // for .10 without waiting rules out a resend.
            const std::size_t own_arrival = r.planned->ip == r.before->ip ? 1 : 0;
            const bool may_resend = options.by_frames || (holders[old_ip] == 1 && arrivals[old_ip] == own_arrival);
            auto request = build_set_params_request(r.before->id, current.value_or(""), block_of(*r.planned));
            // The planned address is free once the printer it waits for has left it, or when no
            // listed printer holds it (no other row ends there); forced, it may be neither.
            const bool free_there = !options.force && (r.waits_for || holders[ip_key(r.planned->ip)] == 0);
            std::optional<std::size_t> after;
            // Where the awaited printer makes a detour, its first hop already frees the address.
            // Waiting for its final write instead would keep the circle closed.
            if (r.waits_for) after = rows[*r.waits_for].detour ? detour_place[*r.waits_for] : place[*r.waits_for];
            if (r.detour) {
                // Sent to the free address it went to first, where nobody else is.
                device_info there = *r.before;
                there.ip = *r.detour;
                r.request = tracker.add_parameters(there, *r.planned, bytes_of(request), true, after, free_there);
            } else {
                r.request =
                    tracker.add_parameters(*r.before, *r.planned, bytes_of(request), may_resend, after, free_there);
            }
        }
        if (current) wipe(*current);
    }
    for (row_state& r : rows) {
        // Only the address and the DHCP switch differ from the present record. Mask, gateway and
        // MAC change with the final write, so the detour lies in the printer's present subnet.
        if (r.decided || !r.detour) continue;
        device_info room = *r.before;
        room.ip = *r.detour;
        room.dhcp = 0;  // the address takes effect
        auto current = wide_to_locale_exact(password);
        auto request = build_set_params_request(r.before->id, current.value_or(""), block_of(room));
        if (current) wipe(*current);
        // Its old address is left to the row waiting for it only once this is confirmed.
        r.detour_request = tracker.add_parameters(*r.before, room, bytes_of(request), true, {}, true);
    }
    stage = tracker.size() ? phase::writing : phase::done;
}

// A refused or unsent request left the printer as it was, but an unanswered one may have been
// carried out with only its answer lost. The row must have a request.
bool change_run::may_have_changed(const row_state& r) const {
    const request_state state = tracker[*r.request].state;
    return state == request_state::confirmed || state == request_state::unanswered;
}

// A second search is worth its time only if at least one printer that may have changed can still
// be heard, either by DHCP or at an address within reach.
bool change_run::needs_verification() const {
    if (!options.verify || password_change) return false;
    return std::any_of(rows.begin(), rows.end(), [this](const row_state& r) {
        return r.request && !r.decided && may_have_changed(r) && (r.planned->dhcp || options.reachable(r.planned->ip));
    });
}

void change_run::conclude() {
    // Set before any outcome is worked out, since concluded() uses it to tell a verification still
    // to come from one that was cut short.
    concluding = true;
    holders_by_mac = {};
    if (second_search)
        for (std::size_t i = 0; i < second_search->printers().size(); ++i)
            holders_by_mac.add(second_search->printers()[i], i);
    for (row_state& r : rows) {
        if (!r.request || r.decided) continue;
        r.outcome = concluded(r);
        r.decided = true;
        // An entry of 0 means that the row was never recorded, so there is nothing to settle.
        if (r.entry) to_settle.push_back({r.entry, journal_outcome_of(r), r.outcome.message});
    }
    if (!to_settle.empty()) waiting = awaiting::settling;
    stage = phase::done;
}

journal_outcome change_run::journal_outcome_of(const row_state& r) const {
    switch (r.outcome.status) {
    case outcome_status::changed:
        // Verified when a search showed it; else the printer's confirmation is all there is.
        return second_search && tracker[*r.request].kind == request_kind::parameters &&
                       (r.planned->dhcp || options.reachable(r.planned->ip))
                   ? journal_outcome::verified
                   : journal_outcome::confirmed;
    case outcome_status::not_verified: return journal_outcome::confirmed;
    case outcome_status::refused: return journal_outcome::refused;
    case outcome_status::not_answered:
        // Cut short while waiting for the answer: what became of it is not known.
        return tracker[*r.request].state == request_state::pending ? journal_outcome::unknown
                                                                   : journal_outcome::unanswered;
    case outcome_status::send_failed:
    // The journal has one outcome for both: a write that was held back left the printer as
    // untouched as one the system would not send.
    case outcome_status::not_sent: return journal_outcome::send_failed;
    default: return journal_outcome::unknown;
    }
}

// Works out an outcome from the tracker and the second search without changing the run, so it
// serves for a passing view as well as for the final result. Until conclude() fills
// holders_by_mac, the search shows nothing here.
row_outcome change_run::concluded(const row_state& r) const {
    // A printer that was to make room first and did not ends as that move did.
    const bool no_room = r.detour_request && tracker[*r.detour_request].state != request_state::confirmed;
    const tracked_request& request = tracker[no_room ? *r.detour_request : *r.request];
    row_outcome out;
    out.before = r.before;
    out.attempts = request.attempts;
    out.journal_entry = r.entry;
    if (!password_change) out.asked = r.planned;
    const std::string sends = std::to_string(request.attempts) + (request.attempts == 1 ? " request" : " requests");
    // What the verification search shows of the printer: its records with the planned MAC.
    std::vector<const device_info*> holders;
    if (second_search)
        for (std::size_t i : holders_by_mac.named({r.planned->mac})) holders.push_back(&second_search->printers()[i]);
    const bool verifiable = second_search && (r.planned->dhcp || options.reachable(r.planned->ip));
    const bool shown = holders.size() == 1 && shows_settings(*holders[0], *r.planned);
    switch (request.state) {
    case request_state::pending:
        // At least one send got through if fewer failed than were tried: 3 attempts with 2
        // failures leave one that may have arrived. With 1 of 1 failed, or none tried, the row
        // falls through to not sent.
        if (request.failed_sends < request.attempts) {
            out.status = outcome_status::not_answered;
            out.message = "interrupted before an answer came; " + sends + " sent, so it may have taken effect";
            break;
        }
        [[fallthrough]];  // handed out, but the stop kept it from going
    case request_state::not_sent:
        out.status = outcome_status::not_sent;
        out.message = "interrupted before it was sent";
        // The awaited printer is blamed only if its own request ended without a confirmation. If
        // it is still pending, the interruption is the reason.
        if (r.waits_for && request.after && tracker[*request.after].state != request_state::pending &&
            tracker[*request.after].state != request_state::confirmed)
            out.message = "not sent: it was to take " + ip_text(r.planned->ip) + " once " +
                          record_summary(*rows[*r.waits_for].before) +
                          " had left it, which that printer did not confirm";
        break;
    case request_state::confirmed:
        // The confirmation counts as success unless the second search contradicts it. The tests
        // below go from what rules out a verification to what it found, so a printer out of reach
        // is not reported as missing.
        out.status = outcome_status::changed;
        out.result = r.planned;
        if (password_change) {
            out.message = "password changed";
        } else if (!options.verify) {
        } else if (!r.planned->dhcp && !options.reachable(r.planned->ip)) {
            out.message = ip_text(r.planned->ip) +
                          " is outside this computer's networks: the printer left them and cannot be verified";
        } else if (!concluding) {
            // Known so far: the printer's confirmation; the verification search has yet to end.
            out.message = "confirmed; the verification search is still to show it";
        } else if (!second_search) {
            out.message = "confirmed; interrupted before the verification search";
        } else if (holders.size() > 1) {
            out.status = outcome_status::not_verified;
            out.message = std::to_string(holders.size()) + " devices answer with MAC address " +
                          mac_text(r.planned->mac) + ": " + summaries(holders);
        } else if (holders.empty()) {
            out.status = outcome_status::not_verified;
            out.message = "confirmed, but did not answer the verification search";
        } else if (!shown) {
            out.status = outcome_status::not_verified;
            out.message = "confirmed, but now shows " + record_summary(*holders[0]);
        }
        break;
    case request_state::unanswered:
        // Silence stays not_answered unless the search finds exactly one printer with the planned
        // MAC and the planned settings. Only then is it raised to changed.
        out.status = outcome_status::not_answered;
        if (password_change) {
            out.message = "no answer to " + sends + ": the printer may or may not have the new password";
        } else if (verifiable && shown) {
            out.status = outcome_status::changed;
            out.result = r.planned;
            out.message = "its confirmation was lost; the verification search shows the new settings";
        } else if (verifiable && holders.size() == 1) {
            out.message = "no answer to " + sends + ", and it still shows " + record_summary(*holders[0]);
        } else {
            out.message = "no answer to " + sends;
        }
        break;
    case request_state::refused:
        out.status = outcome_status::refused;
        out.message = refusal_text(request.status, r.before->id);
        out.refusal = request.status;
        break;
    case request_state::send_failed:
        out.status = outcome_status::send_failed;
        out.message = "could not be sent to " + ip_text(r.before->ip) + ": the system refused it (is the link up?)";
        break;
    }
    // If the first hop failed, the message is that hop's. If it succeeded but the final write did
    // not, the printer may be sitting at the detour address, and the user needs to know where to
    // look.
    if (no_room)
        out.message = "moving it to " + ip_text(*r.detour) + " first, to make room: " + out.message;
    else if (r.detour && out.status != outcome_status::changed && out.status != outcome_status::not_verified)
        out.message += "; it went to " + ip_text(*r.detour) + " first, to make room, and may answer from there";
    return out;
}

// Can be asked at any time. A decided row gives its stored outcome, one with a request gets a
// fresh view of the tracker, and one before that has little more than the record found.
row_outcome change_run::outcome(std::size_t row) const {
    const row_state& r = rows[row];
    return r.decided || !r.request ? r.outcome : concluded(r);
}

std::vector<row_outcome> change_run::outcomes() const {
    std::vector<row_outcome> out;
    out.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) out.push_back(outcome(i));
    return out;
}

// Looks at the final write only: a row whose detour has gone out but whose own request still waits
// does not count yet.
bool change_run::handed_out(std::size_t row) const {
    const row_state& r = rows[row];
    return r.request && tracker[*r.request].attempts > 0;
}

// Reports each row once, as soon as its own request has settled. That can be before the
// verification, so a row told as changed may still end as not_verified, and it is not reported
// again. During the search nothing is told, as a refusal can still come.
std::vector<std::size_t> change_run::take_settled() {
    std::vector<std::size_t> settled;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const row_state& r = rows[i];
        const bool known = stage == phase::done || (stage != phase::searching && r.decided) ||
                           (r.request && tracker[*r.request].state != request_state::pending);
        if (told[i] || !known) continue;
        told[i] = true;
        settled.push_back(i);
    }
    return settled;
}

// True means that the run was waiting and has its answer. The step's next time was then set to the
// far end, so the caller should advance again straight away instead of sleeping until it.
bool keep_in_journal(change_run& run, const change_run::step& step, change_journal& kept_in) {
    if (!step.to_record.empty()) run.recorded(kept_in.record(step.to_record));
    if (!step.to_settle.empty()) run.kept(kept_in.settle(step.to_settle));
    return !step.to_record.empty() || !step.to_settle.empty();
}

}  // namespace vornel::provisioning
