// Fuzzes a change run as a front end plays it, with the printers, the plan, and a stream of
// times, search answers, datagrams from any sender, answers to the requests handed out, send
// reports and a stop all taken from the input, against what a run may claim: a model of which
// rows name which listed printer, requests only before a stop and in bounded numbers, no
// outcome a request never sent (or never taken by the system) could have, no row settled from
// an address its printer cannot have, and an end within the run's own deadlines.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "protocol/wire.h"
#include "provisioning/change_run.h"
#include "support/answers.h"
#include "support/memory_journal.h"

using namespace vornel::protocol;
using namespace vornel::provisioning;

namespace {

// Input bytes become a scenario, and a simulated front end plays one change_run through it. Its
// events move the clock, offer records, deliver answers, answer the journal or stop the run.
// advance() and deliver() check properties as they happen, while check_end() compares the final
// outcomes with the requests, the records of the first search and the journal. The members
// `requests`, `first_search` and `last` carry what happened from the events to those later checks.
// A breach prints its property and aborts, which libFuzzer reports as a crash. Once the input is
// spent, the run is still played to its end.
[[noreturn]] void violated(const char* property, std::size_t row = SIZE_MAX) {
    // SIZE_MAX cannot index a row, so it marks a property of the run as a whole.
    if (row == SIZE_MAX)
        std::fprintf(stderr, "change_run_fuzzer: %s\n", property);
    else
        std::fprintf(stderr, "change_run_fuzzer: row %zu: %s\n", row, property);
    std::abort();
}

void require(bool property, const char* what, std::size_t row = SIZE_MAX) {
    if (!property) violated(what, row);
}

const std::wstring current_password = L"12345678";

ipv4_bytes at(std::uint8_t last) { return {10, 0, 0, last}; }

// Names no printer of the network has (a planned change may still give them to one).
const ipv4_bytes nobody_ip = at(250);
const mac_bytes nobody_mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0xFA};
// Network IDs run from 100 to 107, strangers have 5001 to 5003 and typed IDs stop at 2000, so
// neither a record nor a planned change can take this one.
constexpr std::int32_t nobody_id = 999999;

// Records no row names: they answer searches all the same.
const std::vector<device_info> strangers = {printer(5001, at(201), 0xE1), printer(5002, at(202), 0xE2),
                                            printer(5003, at(203), 0xE3)};

// front_end keeps a reference to this, so it must outlive the run. With password_change set,
// `rows` holds exactly one row, without settings.
struct scenario {
    std::vector<device_info> network;  // the printers that answer as they are
    std::vector<change_row> rows;
    bool password_change = false;
    std::wstring new_password;
    change_options options;
    bool journal_refuses = false;
    bool journal_fails_to_settle = false;
};

// The network must not be empty, or size() - 1 would wrap around. Half of the cases name a listed
// printer by address, MAC or ID; a shared value, such as two printers with ID 103, makes the name
// ambiguous.
printer_name name_of(FuzzedDataProvider& in, const std::vector<device_info>& network) {
    const device_info& d = network[in.ConsumeIntegralInRange<std::size_t>(0, network.size() - 1)];
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0: return {d.ip};
    case 1: return {d.mac};
    case 2: return {d.id};
    case 3: return {nobody_ip};
    case 4: return {nobody_mac};
    default: return {nobody_id};
    }
}

typed_settings settings_of(FuzzedDataProvider& in) {
    typed_settings s;
    const auto given = in.ConsumeIntegral<std::uint8_t>();
    if (given & 1) s.ip = "10.0.0." + std::to_string(in.ConsumeIntegral<std::uint8_t>());
    if (given & 2) s.id = std::to_string(in.ConsumeIntegralInRange(0, 2000));
    if (given & 4) s.dhcp = in.ConsumeBool();
    if (given & 8) s.gateway = in.ConsumeBool() ? "10.0.0.254" : "10.0.1.1";
    if (given & 16) s.mask = in.ConsumeBool() ? "255.255.255.0" : "255.255.0.0";
    return s;
}

scenario scenario_of(FuzzedDataProvider& in) {
    scenario sc;
    // Few IDs, addresses and MAC addresses, so that printers share them and names are ambiguous.
    const std::size_t printers = in.ConsumeIntegralInRange<std::size_t>(1, 6);
    for (std::size_t i = 0; i < printers; ++i) {
        const auto id = 100 + in.ConsumeIntegralInRange(0, 7);
        const auto ip = in.ConsumeIntegralInRange<std::uint8_t>(1, 12);
        const auto mac = in.ConsumeIntegralInRange<std::uint8_t>(1, 8);
        sc.network.push_back(printer(id, at(ip), mac, in.ConsumeBool() ? 1 : 0));
    }
    change_options& o = sc.options;
    o.search.listen = milliseconds(100 * in.ConsumeIntegralInRange(1, 30));
    o.search.listen_given = in.ConsumeBool();
    o.search.passes = in.ConsumeIntegralInRange(1u, 12u);
    o.writes.first_pause = milliseconds(50 * in.ConsumeIntegralInRange(1, 8));
    o.writes.longest_pause = o.writes.first_pause * in.ConsumeIntegralInRange(1, 4);
    o.writes.give_up = milliseconds(100 * in.ConsumeIntegralInRange(1, 30));
    o.pacing.in_flight = in.ConsumeIntegralInRange<std::size_t>(1, 8);
    o.pacing.new_destinations = in.ConsumeIntegralInRange<std::size_t>(1, 8);
    o.pacing.window = milliseconds(100 * in.ConsumeIntegralInRange(1, 50));
    o.dry_run = in.ConsumeIntegralInRange(0, 7) == 0;
    o.verify = in.ConsumeBool();
    o.force = in.ConsumeBool();
    o.force_identity = in.ConsumeBool();
    const auto reachable_below = in.ConsumeIntegral<std::uint8_t>();
    o.reachable = [reachable_below](const ipv4_bytes& ip) { return ip[3] < reachable_below || reachable_below == 0; };
    sc.journal_refuses = in.ConsumeIntegralInRange(0, 15) == 0;
    sc.journal_fails_to_settle = in.ConsumeIntegralInRange(0, 7) == 0;
    sc.password_change = in.ConsumeIntegralInRange(0, 5) == 0;
    if (sc.password_change) {
        sc.rows.push_back({0, name_of(in, sc.network), {}});
        const std::string text = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(1, 8));
        for (const char c : text)
            sc.new_password.push_back(static_cast<wchar_t>('!' + static_cast<unsigned char>(c) % 94));
        return sc;
    }
    const int rows = in.ConsumeIntegralInRange(1, 8);
    for (int i = 0; i < rows; ++i) sc.rows.push_back({i + 1, name_of(in, sc.network), settings_of(in)});
    return sc;
}

// A request as it went out: its last bytes, where to, how often, and how often the system took it.
struct handed_out {
    std::vector<std::uint8_t> bytes;
    ipv4_bytes to{};
    // `taken` never exceeds `sends`. Sends with none taken are what check_end() accepts as 'send
    // failed'.
    unsigned sends = 0, taken = 0;
};

// The ID sits little-endian in bytes 2 to 5, after the two checksum bytes: 67 00 00 00 in hex
// reads as 103.
std::int32_t header_id_of(const std::vector<std::uint8_t>& request) {
    return static_cast<std::int32_t>(std::uint32_t{request[2]} | std::uint32_t{request[3]} << 8 |
                                     std::uint32_t{request[4]} << 16 | std::uint32_t{request[5]} << 24);
}

// Size alone tells the two kinds of request apart; reply() treats one of another size as a
// password request.
bool is_parameters(const std::vector<std::uint8_t>& request) { return request.size() == set_params_request_size; }

// Call this only for a request that is_parameters() accepts: it reads the block behind the header
// and one text field without looking at the length.
device_info planned_of(const std::vector<std::uint8_t>& request) {
    device_info d;
    d.assign(decode_parameter_block(request.data() + header_size + text_field_size));
    return d;
}

// Zero has a case of its own so that the rule in deliver() that a status of 0 settles no row is
// exercised often.
std::uint8_t status_code(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: return status_password_error;
    case 1: return status_checksum_error;
    case 2: return status_timeout;
    case 3: return 0;
    default: return in.ConsumeIntegral<std::uint8_t>();
    }
}

class front_end {
public:
    front_end(const scenario& sc, FuzzedDataProvider& in) : sc(sc), in(in) {
        if (sc.journal_refuses) kept.refusal = "disk full";
        if (sc.journal_fails_to_settle) kept.settle_refusal = "locked";
        // The scenario is const, so journalling is switched on in a copy. check_end() relies on it
        // when it demands one journalled change per row with a write.
        change_options options = sc.options;
        options.journalled = true;
        if (sc.password_change)
            run.emplace(sc.rows[0], current_password, sc.new_password, options, start);
        else
            run.emplace(sc.rows, current_password, options, start);
    }

    void play() {
        // This first step fills `last`, whose `done` ends the loops below and whose `next` limits
        // how far an event may move the clock.
        advance(start);
        while (in.remaining_bytes() && !last.done) event();
        // The input is spent: the front end wakes at each step's time with nothing to hand over.
        for (int steps = 0; !last.done; ++steps) {
            // A run that kept asking for the present moment would never exceed time_bound(),
            // because the clock would stand still. Counting steps catches that case.
            require(steps < 100000, "the run does not end");
            wake();
        }
        check_end();
        // A run that is done stays done, whatever still arrives.
        const auto outcomes = run->outcomes();
        // The outcomes were copied just before, so a late record, a late confirmation and one more
        // advance can be shown to alter neither a status nor a send count.
        run->found(strangers[0], now);
        const bytes late = confirmation(sc.network[0]);
        run->on_answer(recognize_answer(late.data(), static_cast<std::int32_t>(late.size())), sc.network[0].ip);
        const change_run::step again = run->advance(now);
        require(again.done && again.requests.empty() && !again.search && !again.new_search, "a finished run goes on");
        require(statuses(run->outcomes()) == statuses(outcomes), "a finished run's outcomes change");
    }

private:
    using status_list = std::vector<std::pair<outcome_status, unsigned>>;
    static status_list statuses(const std::vector<row_outcome>& outcomes) {
        status_list out;
        for (const row_outcome& o : outcomes) out.emplace_back(o.status, o.attempts);
        return out;
    }

    // Time passes; while the journal's answer is held, the run's own times move on by as much.
    void pass_time(moment to) {
        require(to >= now, "the front end went back in time");
        // The interval is added before `now` moves, since it is measured from the old time.
        // time_bound() extends the deadline by this sum, so a slow journal is not mistaken for a
        // run that overstays.
        if (record_held || settle_held) waited += to - now;
        now = to;
    }

    void advance(moment when) {
        pass_time(when);
        const change_run::step s = run->advance(now);
        // wake() passes `next` straight back as the new time, so an earlier value would turn the
        // clock back.
        require(s.done || s.next >= now, "asked to advance again at a time already past");
        require(now <= time_bound(), "the run goes on past every deadline and search");
        // The held flags still describe earlier steps at this point; what this step hands out is
        // stored further down. While an answer is owed, moment::max() is the way to say that there
        // is nothing to wake for.
        require(s.next == moment::max() || s.done || !(record_held || settle_held),
                "the run keeps a time of its own while it waits for the journal");
        if (stopped)
            require((s.done || s.next == moment::max()) && !s.new_search && !s.search && s.requests.empty(),
                    "a stopped run goes on");
        if (s.new_search) {
            ++searches;
            // A second search is allowed only to verify, and a dry run has nothing to verify. Each
            // new search starts with an empty list and pass count, while `first_search` is kept
            // for check_end().
            require(searches <= (sc.options.verify && !sc.options.dry_run ? 2 : 1), "a search too many");
            listed.clear();
            passes = 0;
        }
        if (s.search) require(++passes <= sc.options.search.passes, "more search requests than passes");
        for (const outgoing_request& out : s.requests) {
            // The first send of a request creates its entry, and resends find the same one by
            // index, so the counts add up over the whole run.
            handed_out& h = requests[out.request];
            h.bytes.assign(out.bytes->begin(), out.bytes->end());
            // The first send goes where the printer is; a resend of a move may go where it moves to.
            if (h.sends == 0)
                h.to = out.to;
            else
                require(out.to == h.to || (is_parameters(h.bytes) && out.to == planned_of(h.bytes).ip),
                        "a resend went elsewhere than the printer's old or new address", out.request);
            ++h.sends;
            const bool taken = !in.ConsumeBool();  // taken when the input is spent
            if (taken) ++h.taken;
            run->sent(out.request, taken);
        }
        // This has to come before the journal may answer below: answer_journal() sets `last.next`
        // to the present, and a later copy of the step would undo that.
        last = s;
        require(!record_held || s.to_record.empty(), "changes handed out to record twice");
        if (!s.to_record.empty()) {
            held_changes = s.to_record;
            record_held = true;
        }
        if (!s.to_settle.empty()) {
            held_outcomes = s.to_settle;
            settle_held = true;
        }
        // The journal answers at once, as the CLI's does, or later, as the window's thread does.
        if (in.ConsumeBool()) answer_journal();
    }

    // The front end wakes at the step's time, or when the journal answers if it waits for nothing else.
    void wake() {
        // The answer resets `last.next` to the present. Without it the clock would leap to
        // moment::max() on the next line.
        if (last.next == moment::max()) answer_journal();
        advance(last.next);
    }

    void answer_journal() {
        if (!record_held && !settle_held) return;
        // A refusal from the journal is passed on to the run as it is. The flags are cleared only
        // after both calls, so a record and a settlement held together are answered in one go.
        if (record_held) run->recorded(kept.record(held_changes));
        if (settle_held) run->kept(kept.settle(held_outcomes));
        record_held = settle_held = false;
        last.next = now;  // the front end advances again at once
    }

    // Every search at its longest, and each request's sends, its password question's, and its
    // wait for room under the pacing, one after another.
    moment time_bound() const {
        const change_options& o = sc.options;
        // With give_up 3000 ms, a window of 5000 ms and a longest pause of 1600 ms, one request
        // may take 6000 + 5000 + 3200 = 14200 ms. Two rows, a listening time of 3000 ms and no
        // journal wait then put the bound at 1000 + 6000 + 28400 + 1000 = 36400 ms.
        const auto per_request = 2 * o.writes.give_up + o.pacing.window + 2 * o.writes.longest_pause;
        return start + waited + 2 * o.search.listen + static_cast<int>(sc.rows.size()) * per_request +
               milliseconds(1000);
    }

    void event() {
        // Repeated cases are weights: out of 17 draws, four are replies and three are records, but
        // only one is a stop, so that many runs get as far as writing.
        switch (in.ConsumeIntegralInRange(0, 16)) {
        case 0:
        case 1:
        // Capping at `last.next` keeps the front end from sleeping past a time the run asked for.
        // It also keeps `now` from ever passing `last.next`, so the minimum cannot lie in the
        // past.
        case 2: advance(std::min(now + milliseconds(in.ConsumeIntegralInRange(0, 1000)), last.next)); break;
        case 3:
        case 4: wake(); break;
        case 5:
        case 6:
        case 7: found(); break;
        case 8:
        case 9: datagram(); break;
        case 10:
        case 11:
        case 12:
        case 13: reply(); break;
        // Only the clock moves here, without a step, so the next record or answer reaches the run
        // later than its last advance.
        case 14: pass_time(std::min(now + milliseconds(in.ConsumeIntegralInRange(0, 300)), last.next)); break;
        case 15: answer_journal(); break;
        default: stop(); break;
        }
    }

    // A record the registry lists for the first time in this search, as a printer of the
    // network, one as a request asked it to become, or a stranger.
    void found() {
        std::vector<device_info> pool = sc.network;
        for (const auto& [index, h] : requests)
            if (is_parameters(h.bytes)) pool.push_back(planned_of(h.bytes));
        pool.insert(pool.end(), strangers.begin(), strangers.end());
        const device_info& record = pool[in.ConsumeIntegralInRange<std::size_t>(0, pool.size() - 1)];
        // A search reports a record once, so one equal to a listed record is dropped. The list
        // starts afresh with each search, which lets the second one report the same printers
        // again.
        if (std::any_of(listed.begin(), listed.end(), [&](const device_info& d) { return d.equals(record); })) return;
        listed.push_back(record);
        // Phase and stop are looked at before the run sees the record. check_end() later works out
        // from these records alone which printer each row names.
        if (run->current_phase() == change_run::phase::searching && !stopped) first_search.push_back(record);
        run->found(record, now);
    }

    ipv4_bytes sender() {
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: return sc.network[in.ConsumeIntegralInRange<std::size_t>(0, sc.network.size() - 1)].ip;
        case 1:
            // Each parameter request gets one coin toss, and the first to win lends the address it
            // asks for. If none wins, the sender is an address no printer started with.
            for (const auto& [index, h] : requests)
                if (is_parameters(h.bytes) && in.ConsumeBool()) return planned_of(h.bytes).ip;
            return nobody_ip;
        case 2: return at(in.ConsumeIntegral<std::uint8_t>());
        default: {
            ipv4_bytes any;
            for (auto& b : any) b = in.ConsumeIntegral<std::uint8_t>();
            return any;
        }
        }
    }

    void datagram() {
        const bool seal = in.ConsumeBool();
        bytes d = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 64));
        // The sum is stored low byte first, so 0x0123 becomes 23 01. Unsealed bytes go out as
        // drawn, mostly to be rejected for their checksum.
        if (seal && d.size() > 2) {
            const std::uint16_t sum = checksum(d.data(), static_cast<std::int32_t>(d.size()));
            d[0] = static_cast<std::uint8_t>(sum);
            d[1] = static_cast<std::uint8_t>(sum >> 8);
        }
        deliver(d, sender());
    }

    // A well-formed answer to a request handed out: what it asked, a refusal, or a near miss.
    void reply() {
        if (requests.empty()) return;
        auto it = requests.begin();
        std::advance(it, in.ConsumeIntegralInRange<std::size_t>(0, requests.size() - 1));
        const handed_out& h = it->second;
        const std::int32_t id = header_id_of(h.bytes);
        bytes d;
        std::optional<ipv4_bytes> new_address;
        if (is_parameters(h.bytes)) {
            device_info shown = planned_of(h.bytes);
            // Kept apart from `d` so that the answer can also be sent from where the printer would
            // be after its move.
            new_address = shown.ip;
            switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0: d = confirmation(shown); break;
            case 1: d = parameters_refusal(id, status_code(in)); break;
            case 2:
                // Flipping the lowest bit, as from 254 to 255, leaves a well-formed confirmation
                // of values nobody asked for, which must not settle the row.
                shown.gateway[3] ^= 1;
                d = confirmation(shown);
                break;
            // The next ID may belong to another printer of the network. That is no problem for the
            // checks, as deliver() judges each changed row by its own printer.
            default: d = parameters_refusal(id + 1, status_code(in)); break;
            }
        } else {
            const std::string asked = decode_text_field(h.bytes.data() + header_size + text_field_size);
            switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0: d = password_confirmation(id, asked); break;
            case 1: d = password_refusal(id, status_code(in)); break;
            default: {
                std::string other = asked;
                // One bit in the last character makes a near miss: '5' becomes '4'. The
                // confirmation is well formed but names a different password.
                other.back() ^= 1;
                d = password_confirmation(id, other);
                break;
            }
            }
        }
        switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: deliver(d, h.to); break;
        case 1: deliver(d, new_address.value_or(h.to)); break;
        default: deliver(d, sender()); break;
        }
    }

    // An answer settles a row only in the writing phase, by what the row asked and from an
    // address its printer has: a refusal or a password's answer from the old one, a
    // confirmation from either.
    void deliver(const bytes& d, const ipv4_bytes& from) {
        const answer decoded = recognize_answer(d.data(), static_cast<std::int32_t>(d.size()));
        const std::vector<row_outcome> before = run->outcomes();
        const change_run::phase phase = run->current_phase();
        run->on_answer(decoded, from);
        const std::vector<row_outcome> after = run->outcomes();
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i].status == before[i].status && after[i].attempts == before[i].attempts) continue;
            require(phase == change_run::phase::writing, "an answer changed an outcome outside the writes", i);
            require(after[i].attempts == before[i].attempts, "an answer changed the number of sends", i);
            const row_outcome& o = after[i];
            require(o.before.has_value(), "a row without a printer settled by an answer", i);
            if (const auto* written = std::get_if<parameters_answer>(&decoded)) {
                require(o.status == outcome_status::changed && o.asked,
                        "written confirmation settled written row otherwise", i);
                require(from == o.before->ip || from == o.asked->ip,
                        "written confirmation from neither the old nor the new address settled written row", i);
                require(written->block == parameter_block{o.asked->id, o.asked->mac, o.asked->ip, o.asked->mask,
                                                          o.asked->gateway, o.asked->dhcp},
                        "written confirmation of other values settled written row", i);
            } else if (const auto* refusal = std::get_if<status_answer>(&decoded)) {
                require(o.status == outcome_status::refused, "refusal status answer settled refusal row otherwise", i);
                require(from == o.before->ip,
                        "refusal refusal from another address than the printer's settled refusal row", i);
                require(refusal->header_id == o.before->id && refusal->status == o.refusal && refusal->status != 0,
                        "another printer's refusal settled refusal row", i);
            } else if (const auto* changed = std::get_if<password_answer>(&decoded)) {
                require(sc.password_change && o.status == outcome_status::changed,
                        "changed password answer settled changed row otherwise", i);
                require(from == o.before->ip && changed->header_id == o.before->id,
                        "another printer's password answer settled changed row", i);
            } else {
                violated("an answer that settles no write changed a row", i);
            }
        }
    }

    void stop() {
        // The phase has to be read first, since stop() may end it. check_end() holds a run stopped
        // this early to a stricter rule: no requests, and 'not sent' for each row.
        if (run->current_phase() == change_run::phase::searching) stopped_searching = true;
        stopped = true;
        run->stop();
        // Changes already handed to the journal are the one reason to linger: the run may wait for
        // that answer before it is done.
        require(run->current_phase() == change_run::phase::done || record_held, "a stopped run is not done");
    }

    // Sends of one request: each pause at least the first, within give_up of the first send and
    // again of the password question's.
    // A password change may ask again with its probe, and a move's resends go to both its
    // addresses: twice the sends that fit in one wait, at most.
    unsigned most_sends() const {
        const auto per_wait = static_cast<unsigned>(sc.options.writes.give_up / sc.options.writes.first_pause) + 1;
        return 2 * per_wait + 1;
    }

    void check_end() {
        require(run->current_phase() == change_run::phase::done, "done but not in the done phase");
        const std::vector<row_outcome> outcomes = run->outcomes();
        require(outcomes.size() == sc.rows.size(), "not one outcome per row");
        require(kept.record_calls <= 1 && kept.settle_calls <= 1, "the journal is called per row");
        if (run->problem()) {
            require(requests.empty(), "a run with a problem handed out requests");
            return;
        }
        if (stopped_searching) {
            require(requests.empty(), "a run stopped while searching handed out requests");
            for (std::size_t i = 0; i < outcomes.size(); ++i)
                require(outcomes[i].status == outcome_status::not_sent, "stopped while searching, yet not 'not sent'",
                        i);
            return;
        }
        std::vector<std::size_t> request_rows;
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            const row_outcome& o = outcomes[i];
            std::vector<const device_info*> named;
            for (const device_info& d : first_search)
                if (sc.rows[i].name.names(d)) named.push_back(&d);
            if (named.empty()) {
                require(o.status == outcome_status::not_found, "a printer never listed does not end 'not found'", i);
                continue;
            }
            if (named.size() > 1) {
                require(o.status == outcome_status::ambiguous, "a name several printers answer to is not 'ambiguous'",
                        i);
                continue;
            }
            require(o.before && o.before->equals(*named[0]), "a row settled for another printer than it names", i);
            if (o.status != outcome_status::unchanged && o.status != outcome_status::would_change)
                request_rows.push_back(i);
        }
        require(request_rows.size() <= run->progress().requests, "fewer requests than rows with writes");
        if (sc.options.dry_run) require(request_rows.empty(), "a dry run wrote");
        // Past the rows' requests: moves of a row's printer to a free address, to make room.
        std::map<std::size_t, const handed_out*> room;
        for (const auto& request : requests) {
            if (request.first < request_rows.size()) continue;
            const handed_out& h = request.second;
            require(is_parameters(h.bytes), "a request handed out that no row asked for");
            const device_info moved = planned_of(h.bytes);
            const auto owner = std::find_if(request_rows.begin(), request_rows.end(), [&](std::size_t i) {
                const row_outcome& o = outcomes[i];
                return o.before->mac == moved.mac && o.before->ip == h.to && o.before->id == header_id_of(h.bytes) &&
                       moved.id == o.before->id && moved.ip != o.before->ip;
            });
            require(owner != request_rows.end() && !room.count(*owner), "a request handed out that no row asked for");
            room[*owner] = &h;
        }
        if (!sc.journal_refuses) require(kept.changes.size() == request_rows.size(), "a write not journalled first");
        // A row that moves onto an address another row's printer leaves waits for it, and is not
        // sent if that one does not confirm.
        const auto may_wait = [&](const row_outcome& o) {
            return o.asked && std::any_of(request_rows.begin(), request_rows.end(), [&](std::size_t j) {
                       return &outcomes[j] != &o && outcomes[j].before->ip == o.asked->ip;
                   });
        };
        for (std::size_t k = 0; k < request_rows.size(); ++k) {
            const std::size_t i = request_rows[k];
            const row_outcome& o = outcomes[i];
            const auto it = requests.find(k);
            const unsigned sends = it == requests.end() ? 0 : it->second.sends;
            const unsigned taken = it == requests.end() ? 0 : it->second.taken;
            const handed_out* made_room = room.count(i) ? room[i] : nullptr;
            const unsigned room_sends = made_room ? made_room->sends : 0;
            const unsigned room_taken = made_room ? made_room->taken : 0;
            require(o.attempts == sends || (made_room && o.attempts == room_sends),
                    "the sends an outcome counts are not those handed out", i);
            require(sends <= most_sends() && room_sends <= most_sends(), "too many sends of one request", i);
            if (it != requests.end()) {
                const handed_out& h = it->second;
                require((h.to == o.before->ip || (made_room && h.to == planned_of(made_room->bytes).ip)) &&
                            header_id_of(h.bytes) == o.before->id,
                        "a request went to another printer than its row's", i);
                if (!sc.password_change)
                    require(is_parameters(h.bytes) && o.asked && planned_of(h.bytes).equals(*o.asked) &&
                                planned_of(h.bytes).dhcp == o.asked->dhcp,
                            "a request carries other values than its row asked", i);
            }
            const outcome_status s = o.status;
            if (sends + room_sends == 0)
                require((stopped || may_wait(o)) && s == outcome_status::not_sent,
                        "a row never sent ends other than 'not sent'", i);
            if (taken + room_taken == 0)
                require(s != outcome_status::changed && s != outcome_status::not_verified &&
                            s != outcome_status::refused && s != outcome_status::not_answered,
                        "a row no send of which went out ends as if the printer got it", i);
            if (s == outcome_status::send_failed)
                require((sends > 0 && taken == 0) || (room_sends > 0 && room_taken == 0),
                        "'send failed' with a send taken", i);
            if (s == outcome_status::not_sent)
                require(stopped || may_wait(o), "'not sent' without a stop or a wait", i);
            if (!sc.journal_refuses && !sc.journal_fails_to_settle && k < kept.settled.size()) {
                const journal_outcome j = kept.settled[k].first;
                const bool agrees =
                    s == outcome_status::changed || s == outcome_status::not_verified
                        ? j == journal_outcome::confirmed || (j == journal_outcome::verified && searches == 2)
                    : s == outcome_status::refused ? j == journal_outcome::refused
                    : s == outcome_status::not_answered
                        ? j == journal_outcome::unanswered || (stopped && j == journal_outcome::unknown)
                        : j == journal_outcome::send_failed;
                require(agrees, "the journal says otherwise than the outcome", i);
            }
        }
    }

    const scenario& sc;
    FuzzedDataProvider& in;
    // Members are initialized in the order of their declaration, and `now` copies this value, so
    // it has to stay above it.
    const moment start = moment{} + milliseconds(1000);
    moment now = start;
    memory_journal kept;
    // A journal answer the front end holds back, as the window's thread does, and for how long.
    bool record_held = false, settle_held = false;
    std::vector<journal_change> held_changes;
    std::vector<journal_settlement> held_outcomes;
    moment::duration waited{};
    std::optional<change_run> run;
    change_run::step last;
    // Map entries do not move when others are added, so the pointers check_end() collects stay
    // valid. Iteration follows the request index, which keeps replays identical.
    std::map<std::size_t, handed_out> requests;
    std::vector<device_info> listed;        // by the registry in the current search
    std::vector<device_info> first_search;  // every record the first search was given
    int searches = 0;
    unsigned passes = 0;
    bool stopped = false, stopped_searching = false;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The locale belongs to the process, so setting it once before the first input serves all
    // later ones.
    std::setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // The scenario draws first and the events use what remains of the same provider. Each input
    // gets a new front_end, so no run inherits state from the one before.
    const scenario sc = scenario_of(in);
    front_end(sc, in).play();
    return 0;
}
