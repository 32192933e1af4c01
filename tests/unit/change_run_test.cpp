// Change runs from search to outcome, against a scripted network: what the printers answer
// to each search and to the writes, and which requests go out, by the cases users reported.
#include "provisioning/change_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "support/answers.h"
#include "support/memory_journal.h"

using namespace vornel::provisioning;

namespace {

const std::wstring current_password = L"12345678";
const std::string new_password = "87654321";

const ipv4_bytes ip1 = {10, 0, 0, 1};
const ipv4_bytes ip2 = {10, 0, 0, 2};
const ipv4_bytes ip3 = {10, 0, 0, 3};
const ipv4_bytes ip7 = {10, 0, 0, 7};
const ipv4_bytes ip8 = {10, 0, 0, 8};
const ipv4_bytes ip9 = {10, 0, 0, 9};
const ipv4_bytes ip253 = {10, 0, 0, 253};

device_info at_ip(device_info d, const ipv4_bytes& ip) {
    d.ip = ip;
    return d;
}

const device_info a = printer(11, ip1, 1);
const device_info b = printer(12, ip2, 2);
const device_info c = printer(13, ip3, 3);
const device_info twin_of_a = printer(11, ip2, 2);  // another printer with a's ID
const device_info d_at_ip1 = printer(14, ip1, 4);   // another printer with a's address
const ipv4_bytes ip252 = {10, 0, 0, 252};
const mac_bytes stranger = {0x02, 0x00, 0x00, 0x00, 0x00, 0x99};  // a device that is no printer

// Printer n of a factory floor: ID 1 at a's address, its own MAC, its answer's frame from it.
device_info seen_at_ip1(std::uint8_t n) {
    device_info d = printer(1, ip1, n);
    d.frame_mac = d.mac;
    return d;
}
// What printer n of the factory floor is asked to become.
device_info planned_at(std::uint8_t n, std::int32_t id, const ipv4_bytes& ip) {
    device_info d = printer(id, ip, n);
    return d;
}

// A row of a plan that names the printer by its IP address and types a new one.
change_row set_ip(const device_info& d, const char* ip) { return {0, printer_name{d.ip}, {.ip = ip}}; }

// Undoes entry 4, which moved a to 10.0.0.9: the printer is named by the MAC address it was given.
change_row undo_move_of_a() {
    return {0,
            printer_name{a.mac},
            {},
            undo_entry{4, journal_kind::parameters, journal_outcome::verified, a, at_ip(a, ip9)}};
}

struct timed_answer {
    int at;  // ms after the first write went out
    bytes datagram;
    ipv4_bytes from;
    std::optional<mac_bytes> frame{};  // the device it came from, where frames are seen
};

// What the printers do: the first request of each search is answered by its records, 10 ms apart.
struct script {
    std::vector<device_info> first_search{};
    std::vector<device_info> verification{};
    std::vector<timed_answer> answers{};
    bool sends_fail = false;
    // Devices that answer ARP for an address: what a check of addresses on the wire finds.
    std::vector<address_holder> wire{};
};

struct flags {
    bool verify = true;
    bool dry_run = false;
    bool force = false;
    bool by_frames = false;  // writes go in frames to the device each printer answered from
    bool probe = false;      // planned addresses are checked on the wire first
    send_pacing pacing{};
    // Ctrl+C: ms after the first write went out; negative: while the first search listens.
    std::optional<int> stop_at{};
};

struct expected_outcome {
    outcome_status status;
    std::string says;  // part of the message
};

struct expected_problem {
    std::string field;
    std::string says;
    bool overridable = false;  // a forced run would send it: each front end words how
};

struct sent_at {
    int at;  // ms after the first write went out
    ipv4_bytes to;
    // The device its frame goes to, where frames are used.
    std::optional<std::uint8_t> device_mac_last = std::nullopt;
    bool operator==(const sent_at&) const = default;
};

void PrintTo(const sent_at& s, std::ostream* os) {
    *os << "{" << s.at << " ms, to ." << int(s.to[3]);
    if (s.device_mac_last) *os << " in a frame to MAC …" << int(*s.device_mac_last);
    *os << "}";
}

// A row take_settled handed out, and when.
struct handed_out {
    int at;  // ms after the first search ended
    std::size_t row;
    bool operator==(const handed_out&) const = default;
};

void PrintTo(const handed_out& h, std::ostream* os) { *os << "{" << h.at << " ms, row " << h.row << "}"; }

struct run_case {
    const char* name = "";
    std::vector<change_row> rows{};  // a password change: the one row names the printer
    flags options{};
    script net{};
    std::vector<expected_outcome> outcomes{};  // not checked when the run has a problem
    std::vector<sent_at> requests{};
    std::optional<expected_problem> problem{};
    std::optional<std::uint64_t> ignored{};
    bool password_change = false;
    // Given: the run records in a journal, and these are its entries' outcomes at the end.
    std::optional<std::vector<journal_outcome>> journal{};
    // Given: when take_settled hands out each row (every case checks that it does so once).
    std::optional<std::vector<handed_out>> settled{};
    // Why the case cannot start from a front end's list instead of a search of its own, if so.
    const char* not_listed = nullptr;
    // Given: the addresses checked on the wire, in the order asked.
    std::optional<std::vector<ipv4_bytes>> probed{};
};

void PrintTo(const run_case& test_case, std::ostream* os) { *os << test_case.name; }

int ms_of(moment m) { return static_cast<int>(std::chrono::duration_cast<milliseconds>(m - moment{}).count()); }

struct event {
    moment at;
    const device_info* record;   // a search answer, or
    const timed_answer* answer;  // an answer to a write
};

// How the front end drives the run.
struct driving {
    std::optional<int> stop_at{};
    bool password_change = false;
    // The run was given the printers of `first_search` as a front end's list: its first
    // search, if any, is the verification.
    bool listed = false;
    change_journal* kept_in = nullptr;  // for a journalled run: answers at once
};

// What the front end saw: the requests sent, and the rows take_settled handed out.
struct driven {
    std::vector<sent_at> requests;
    std::vector<handed_out> settled;
    std::vector<ipv4_bytes> probed;
};

// Plays the front end: advance, a new search's records listed as they come, each request
// sent and reported, answers handed over as they arrive, advance again at the step's time,
// and after each call the rows whose outcomes are known taken.
void drive(change_run& run, const script& net, driven& seen, const driving& how = {}) {
    const std::optional<int> stop_at = how.stop_at;
    std::vector<sent_at>& requests = seen.requests;
    std::optional<moment> search_ended;
    const auto take_settled = [&](moment at) {
        if (!search_ended && run.current_phase() != change_run::phase::searching) search_ended = at;
        for (const std::size_t row : run.take_settled()) {
            ASSERT_TRUE(search_ended) << "row " << row << " handed out while the first search listens";
            seen.settled.push_back({ms_of(at) - ms_of(*search_ended), row});
        }
    };
    std::vector<event> events;
    std::optional<moment> writes_began;
    // When the stop comes, once it is known (before any write: at once).
    const auto stop_moment = [&]() -> std::optional<moment> {
        if (!stop_at) return std::nullopt;
        if (*stop_at < 0) return moment{};
        if (!writes_began) return std::nullopt;
        return *writes_began + milliseconds(*stop_at);
    };
    bool stopped = false;
    std::map<std::size_t, std::vector<bytes>> carried;  // the distinct bytes each request went out with
    int searches = how.listed ? 1 : 0;
    bool answered_search = false;
    moment now{};
    for (int steps = 0;; ++steps) {
        ASSERT_LT(steps, 1000) << "the run does not end";
        if (!stopped && stop_moment() && now >= *stop_moment()) {
            run.stop();
            stopped = true;
            take_settled(now);
        }
        const change_run::step s = run.advance(now);
        take_settled(now);
        if (how.kept_in && keep_in_journal(run, s, *how.kept_in)) continue;
        if (!s.to_probe.empty()) {
            // The wire answers at once: every device holding an address asked for.
            std::vector<address_holder> held;
            for (const ipv4_bytes& address : s.to_probe) {
                seen.probed.push_back(address);
                for (const address_holder& h : net.wire)
                    if (h.address == address) held.push_back(h);
            }
            run.probed(held);
            continue;
        }
        if (how.listed && steps == 0) {
            EXPECT_FALSE(s.new_search) << "a list given is no search";
            EXPECT_FALSE(s.search) << "a list given is no search";
        }
        if (s.new_search) {
            // The registry starts afresh: what the last search had still to list is gone.
            std::erase_if(events, [](const event& e) { return e.record != nullptr; });
            ++searches;
            answered_search = false;
        }
        if (s.search && !answered_search) {
            answered_search = true;
            const std::vector<device_info>& records = searches == 1 ? net.first_search : net.verification;
            for (std::size_t i = 0; i < records.size(); ++i)
                events.push_back({now + milliseconds(10 * (i + 1)), &records[i], nullptr});
        }
        for (const outgoing_request& out : s.requests) {
            if (!writes_began) {
                writes_began = now;
                for (const timed_answer& answer : net.answers)
                    events.push_back({now + milliseconds(answer.at), nullptr, &answer});
            }
            requests.push_back({ms_of(now) - ms_of(*writes_began), out.to,
                                out.device ? std::optional<std::uint8_t>((*out.device)[5]) : std::nullopt});
            const bytes sent(out.bytes->begin(), out.bytes->end());
            std::vector<bytes>& forms = carried[out.request];
            if (std::find(forms.begin(), forms.end(), sent) == forms.end()) forms.push_back(sent);
            // Resends carry the same bytes; a password change may turn once into its question
            // with the new password (the request tracker's tests check those bytes).
            EXPECT_LE(forms.size(), how.password_change ? 2u : 1u)
                << "a resend of request " << out.request << " carries other bytes";
            run.sent(out.request, !net.sends_fail);
            take_settled(now);
        }
        if (s.done) break;
        ASSERT_FALSE(stopped) << "a stopped run goes on";
        ASSERT_GT(ms_of(s.next), ms_of(now)) << "asked to advance again at once";
        moment until = s.next;
        if (const auto stop = stop_moment(); stop && *stop > now && *stop < until) until = *stop;
        std::stable_sort(events.begin(), events.end(), [](const event& x, const event& y) { return x.at < y.at; });
        while (!events.empty() && events.front().at < until) {
            const event e = events.front();
            events.erase(events.begin());
            if (e.record) {
                run.found(*e.record, e.at);
            } else {
                const bytes& d = e.answer->datagram;
                run.on_answer(recognize_answer(d.data(), static_cast<std::int32_t>(d.size())), e.answer->from,
                              e.answer->frame);
            }
            take_settled(e.at);
        }
        now = until;
    }
}

// How the run comes by its printers: a search of its own (as vornel-cli runs it), or the list
// a front end shows already (as the window runs it), each row picked by its place there when
// its name fits one listed printer.
enum class opening { searched, listed };

void PrintTo(opening o, std::ostream* os) { *os << (o == opening::listed ? "over a list" : "searched"); }

// The row as the window gives it: the place of the one listed printer its name fits, if one does.
change_row picked_by_place(change_row row, const std::vector<device_info>& shown) {
    std::vector<std::size_t> fits;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (row.name.names(shown[i])) fits.push_back(i);
    if (fits.size() == 1) row.listed = fits[0];
    return row;
}

class ChangeRun : public ::testing::TestWithParam<std::tuple<run_case, opening>> {};

TEST_P(ChangeRun, EndsWithHonestOutcomes) {
    const auto& [test_case, start] = GetParam();
    const bool listed = start == opening::listed;
    if (listed && test_case.not_listed) GTEST_SKIP() << test_case.not_listed;
    std::vector<change_row> rows = test_case.rows;
    change_options options;
    options.verify = test_case.options.verify;
    options.dry_run = test_case.options.dry_run;
    options.force = test_case.options.force;
    options.force_identity = test_case.options.force;
    options.by_frames = test_case.options.by_frames;
    options.probe_addresses = test_case.options.probe;
    options.pacing = test_case.options.pacing;
    if (listed) {
        options.listed = test_case.net.first_search;
        for (change_row& row : rows) row = picked_by_place(std::move(row), test_case.net.first_search);
    }
    memory_journal kept;
    options.journalled = test_case.journal.has_value();
    std::optional<change_run> run;
    if (test_case.password_change)
        run.emplace(rows.at(0), current_password, std::wstring(new_password.begin(), new_password.end()), options,
                    moment{});
    else
        run.emplace(rows, current_password, options, moment{});
    driven seen;
    drive(*run, test_case.net, seen, {test_case.options.stop_at, test_case.password_change, listed, &kept});
    const std::vector<sent_at>& requests = seen.requests;
    EXPECT_EQ(run->current_phase(), change_run::phase::done);
    if (listed) {
        ASSERT_EQ(run->printers().size(), test_case.net.first_search.size());
        for (std::size_t i = 0; i < test_case.net.first_search.size(); ++i)
            EXPECT_TRUE(run->printers()[i].equals(test_case.net.first_search[i])) << "printer " << i;
    }
    // Each row is handed out once, by the end at the latest.
    EXPECT_TRUE(run->take_settled().empty());
    std::vector<std::size_t> handed;
    for (const handed_out& h : seen.settled) handed.push_back(h.row);
    std::sort(handed.begin(), handed.end());
    std::vector<std::size_t> every_row(test_case.rows.size());
    for (std::size_t i = 0; i < every_row.size(); ++i) every_row[i] = i;
    EXPECT_EQ(handed, every_row);
    if (test_case.settled) {
        EXPECT_EQ(seen.settled, *test_case.settled);
    }
    if (test_case.journal) {
        std::vector<journal_outcome> outcomes;
        for (const auto& [outcome, detail] : kept.settled) outcomes.push_back(outcome);
        EXPECT_EQ(outcomes, *test_case.journal);
        // A run's entries go in and settle in one batch each, never one call per row.
        EXPECT_LE(kept.record_calls, 1u);
        EXPECT_LE(kept.settle_calls, 1u);
    }
    EXPECT_EQ(requests, test_case.requests);
    if (test_case.probed) {
        EXPECT_EQ(seen.probed, *test_case.probed);
    }
    EXPECT_EQ(run->progress().sent > 0, !requests.empty());
    if (test_case.ignored) {
        EXPECT_EQ(run->ignored_answers(), *test_case.ignored);
    }
    if (test_case.problem) {
        ASSERT_TRUE(run->problem().has_value());
        EXPECT_EQ(run->problem()->field, test_case.problem->field);
        EXPECT_NE(run->problem()->message.find(test_case.problem->says), std::string::npos) << run->problem()->message;
        EXPECT_EQ(run->problem()->overridable, test_case.problem->overridable);
        EXPECT_EQ(run->problem()->message.find("--"), std::string::npos) << "the engine names no front end's flag";
        return;
    }
    EXPECT_FALSE(run->problem().has_value()) << run->problem()->message;
    const std::vector<row_outcome> outcomes = run->outcomes();
    ASSERT_EQ(outcomes.size(), test_case.outcomes.size());
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_STREQ(status_name(outcomes[i].status), status_name(test_case.outcomes[i].status)) << "row " << i;
        EXPECT_NE(outcomes[i].message.find(test_case.outcomes[i].says), std::string::npos)
            << "row " << i << " says: " << outcomes[i].message;
    }
}

// Every unanswered move to .9 that may be resent goes at 0, 200, 600, then every 400 ms to 2600,
// every other time to .9, where the printer answers once it has moved and its answer was lost.
// The sends of a move from `from` to a free `to` that nothing answers, its first at `at` ms:
// each resend goes to both addresses, since the printer answers only from the new one once it
// has taken the change.
std::vector<sent_at> unanswered_move(const ipv4_bytes& from, const ipv4_bytes& to, int at = 0,
                                     std::vector<sent_at> before = {}) {
    before.push_back({at, from});
    for (int resend = at + 200; resend < at + 3000; resend += 400) {
        before.push_back({resend, from});
        before.push_back({resend, to});
    }
    return before;
}

const std::vector<sent_at> fifteen_between_ip1_and_ip9 = unanswered_move(ip1, ip9);

const std::vector<run_case> reports = {
    // An undo goes through the engine's undo check: the before-values go back to the printer
    // that still shows the entry's values, and to no other.
    run_case{.name = "undo_sends_the_entry_before_values_back",
             .rows = {undo_move_of_a()},
             .options = {.verify = false},
             .net = {.first_search = {b, at_ip(a, ip9)}, .answers = {{50, confirmation(a), ip9}}},
             .outcomes = {{outcome_status::changed, ""}},
             .requests = {{0, ip9}}},
    run_case{.name = "undo_of_a_printer_changed_since_sends_nothing",
             .rows = {undo_move_of_a()},
             .net = {.first_search = {at_ip(a, ip8)}},
             .problem = expected_problem{"", "the printer changed since: it shows ip 10.0.0.9 -> 10.0.0.8"}},
    run_case{.name = "undo_to_an_address_another_printer_took_sends_nothing",
             .rows = {undo_move_of_a()},
             .net = {.first_search = {at_ip(a, ip9), d_at_ip1}},
             .problem = expected_problem{"", "another printer's (id 14", true}},
    // a moves to .9, b to a's old address once a has left it; a's duplicate confirmation
    // comes from there, and b's resends to its own address reach nobody else.
    run_case{.name = "duplicate_confirmation_from_the_new_address_of_an_unanswering_printer",
             .rows = {set_ip(a, "10.0.0.9"), set_ip(b, "10.0.0.1")},
             .options = {.verify = false},
             .net = {.first_search = {a, b},
                     .answers = {{50, confirmation(at_ip(a, ip9)), ip9}, {60, confirmation(at_ip(a, ip9)), ip1}}},
             .outcomes = {{outcome_status::changed, ""}, {outcome_status::not_answered, "no answer to 15 requests"}},
             .requests = unanswered_move(ip2, ip1, 200, {{0, ip1}}),
             .ignored = 1},
    run_case{.name = "duplicate_confirmation_from_the_new_address_of_an_unanswering_printer_verified",
             .rows = {set_ip(a, "10.0.0.9"), set_ip(b, "10.0.0.1")},
             .net = {.first_search = {a, b},
                     .verification = {at_ip(a, ip9)},
                     .answers = {{50, confirmation(at_ip(a, ip9)), ip9}, {60, confirmation(at_ip(a, ip9)), ip1}}},
             .outcomes = {{outcome_status::changed, ""}, {outcome_status::not_answered, "no answer to 15 requests"}},
             .requests = unanswered_move(ip2, ip1, 200, {{0, ip1}}),
             .ignored = 1},
    // Whichever of a swap went first, its printer would take the address the other's write
    // goes to: a makes room at the subnet's highest free address, b moves, then a.
    run_case{.name = "swap_through_a_free_address",
             .rows = {set_ip(a, "10.0.0.2"), set_ip(b, "10.0.0.1")},
             .options = {.verify = false},
             .net = {.first_search = {a, b},
                     .answers = {{50, confirmation(at_ip(a, ip253)), ip253},
                                 {250, confirmation(at_ip(b, ip1)), ip1},
                                 {450, confirmation(at_ip(a, ip2)), ip2}}},
             .outcomes = {{outcome_status::changed, ""}, {outcome_status::changed, ""}},
             .requests = {{0, ip1}, {200, ip2}, {400, ip253}}},
    run_case{.name = "swap_dry_run",
             .rows = {set_ip(a, "10.0.0.2"), set_ip(b, "10.0.0.1")},
             .options = {.dry_run = true},
             .net = {.first_search = {a, b}},
             .outcomes = {{outcome_status::would_change, "(by way of 10.0.0.253, to make room)"},
                          {outcome_status::would_change, "ip 10.0.0.2 -> 10.0.0.1"}}},
    run_case{.name = "swap_whose_move_to_make_room_is_not_answered",
             .rows = {set_ip(a, "10.0.0.2"), set_ip(b, "10.0.0.1")},
             .options = {.verify = false},
             .net = {.first_search = {a, b}},
             .outcomes = {{outcome_status::not_answered, "moving it to 10.0.0.253 first, to make room: no answer"},
                          {outcome_status::not_sent, "once id 11, ip 10.0.0.1"}},
             .requests = unanswered_move(ip1, ip253)},
    // A chain: a takes b's address once b has confirmed leaving it, whatever the rows' order.
    run_case{.name = "chain",
             .rows = {set_ip(a, "10.0.0.2"), set_ip(b, "10.0.0.9")},
             .options = {.verify = false},
             .net = {.first_search = {a, b},
                     .answers = {{50, confirmation(at_ip(b, ip9)), ip9}, {250, confirmation(at_ip(a, ip2)), ip2}}},
             .outcomes = {{outcome_status::changed, ""}, {outcome_status::changed, ""}},
             .requests = {{0, ip2}, {200, ip1}}},
    run_case{.name = "chain_whose_first_move_is_not_answered",
             .rows = {set_ip(a, "10.0.0.2"), set_ip(b, "10.0.0.9")},
             .options = {.verify = false},
             .net = {.first_search = {a, b}},
             .outcomes = {{outcome_status::not_sent, "once id 12, ip 10.0.0.2"},
                          {outcome_status::not_answered, "no answer to 15 requests"}},
             .requests = unanswered_move(ip2, ip9)},
    // Forced, a swap goes at once, as it did. Printers sharing an ID: b's refusal comes from
    // a's new address.
    run_case{
        .name = "swap_where_one_printer_refuses_with_force",
        .rows = {set_ip(a, "10.0.0.2"), set_ip(twin_of_a, "10.0.0.1")},
        .options = {.verify = false, .force = true},
        .net = {.first_search = {a, twin_of_a},
                .answers = {{500, parameters_refusal(11, status_password_error), ip2},
                            {700, confirmation(at_ip(a, ip2)), ip2}}},
        .outcomes = {{outcome_status::changed, ""}, {outcome_status::refused, "密码错误!\n打印机：11 参数设置失败!"}},
        // Each old address is the other's new one: no resends.
        .requests = {{0, ip1}, {0, ip2}}},
    // A second printer answers from a's address: the write would reach both.
    run_case{.name = "old_address_shared_with_another_printer",
             .rows = {{0, printer_name{a.mac}, {.ip = "10.0.0.9"}}},
             .net = {.first_search = {a, d_at_ip1}},
             .problem = expected_problem{"",
                                         "2 printers answer from 10.0.0.1: they cannot be told apart by "
                                         "address, and each would take the change (id 11",
                                         true}},
    // Forced all the same: sent once, since a resend might reach the other.
    run_case{.name = "old_address_shared_with_another_printer_with_force",
             .rows = {{0, printer_name{a.mac}, {.ip = "10.0.0.9"}}},
             .options = {.verify = false, .force = true},
             .net = {.first_search = {a, d_at_ip1}},
             .outcomes = {{outcome_status::not_answered, "no answer to 1 request"}},
             .requests = {{0, ip1}}},
    run_case{.name = "set_confirmed_with_the_old_values",
             .rows = {set_ip(a, "10.0.0.9")},
             .options = {.verify = false},
             .net = {.first_search = {a}, .answers = {{50, confirmation(a), ip1}}},
             .outcomes = {{outcome_status::not_answered, "no answer to 15 requests"}},
             .requests = fifteen_between_ip1_and_ip9,
             .ignored = 1},
    // The printer keeps its values; another device shows its MAC with the new ones.
    run_case{.name = "confirmed_but_another_device_shows_the_new_values",
             .rows = {set_ip(a, "10.0.0.9")},
             .net = {.first_search = {a},
                     .verification = {a, at_ip(a, ip9)},
                     .answers = {{50, confirmation(at_ip(a, ip9)), ip1}}},
             .outcomes = {{outcome_status::not_verified, "2 devices answer with MAC address 00-1A-2B-3C-4D-01"}},
             .requests = {{0, ip1}}},
    run_case{.name = "unanswered_and_another_device_shows_the_new_values",
             .rows = {set_ip(a, "10.0.0.9")},
             .net = {.first_search = {a}, .verification = {at_ip(a, ip9), a}},
             .outcomes = {{outcome_status::not_answered, "no answer to 15 requests"}},
             .requests = fifteen_between_ip1_and_ip9},
    run_case{.name = "confirmation_lost_and_the_verification_shows_the_new_values",
             .rows = {set_ip(a, "10.0.0.9")},
             .net = {.first_search = {a}, .verification = {at_ip(a, ip9)}},
             .outcomes = {{outcome_status::changed, "its confirmation was lost"}},
             .requests = fifteen_between_ip1_and_ip9},
    run_case{
        .name = "unanswered_and_the_verification_shows_the_old_values",
        .rows = {set_ip(a, "10.0.0.9")},
        .net = {.first_search = {a}, .verification = {a}},
        .outcomes = {{outcome_status::not_answered, "no answer to 15 requests, and it still shows id 11, ip 10.0.0.1"}},
        .requests = fifteen_between_ip1_and_ip9},
    run_case{.name = "a_name_two_printers_answer_to_and_one_nobody_does",
             .rows = {{0, printer_name{std::int32_t{11}}, {.ip = "10.0.0.9"}}, {0, printer_name{ip7}, {.id = "7"}}},
             .net = {.first_search = {a, twin_of_a}},
             .outcomes = {{outcome_status::ambiguous, "2 printers answer to id:11"},
                          {outcome_status::not_found, "no printer 10.0.0.7 answered"}}},
    run_case{.name = "a_planned_ip_another_listed_printer_holds",
             .rows = {set_ip(a, "10.0.0.3")},
             .net = {.first_search = {a, c}},
             .problem = expected_problem{"ip", "10.0.0.3 is the IP address of another printer (id 13", true},
             .settled = std::vector<handed_out>{{0, 0}}},
    run_case{.name = "a_planned_ip_another_listed_printer_holds_with_force",
             .rows = {set_ip(a, "10.0.0.3")},
             .options = {.force = true},
             .net = {.first_search = {a, c},
                     .verification = {at_ip(a, ip3), c},
                     .answers = {{50, confirmation(at_ip(a, ip3)), ip3}}},
             .outcomes = {{outcome_status::changed, ""}},
             .requests = {{0, ip1}}},
    run_case{
        .name = "a_planned_mac_another_listed_printer_has",
        .rows = {{0, printer_name{a.mac}, {.mac = "00-1A-2B-3C-4D-02"}}},
        .options = {.dry_run = true},
        .net = {.first_search = {a, b}},
        .problem = expected_problem{"mac", "00-1A-2B-3C-4D-02 is the MAC address of another printer (id 12", true}},
    // b gives its MAC up in the same plan: no two printers end with one.
    run_case{.name = "a_mac_another_printer_of_the_plan_gives_up",
             .rows = {{0, printer_name{a.mac}, {.mac = "00-1A-2B-3C-4D-02"}},
                      {0, printer_name{b.mac}, {.mac = "00-1A-2B-3C-4D-09"}}},
             .options = {.dry_run = true},
             .net = {.first_search = {a, b}},
             .outcomes = {{outcome_status::would_change, "mac"}, {outcome_status::would_change, "mac"}}},
    run_case{.name = "dry_run",
             .rows = {set_ip(a, "10.0.0.9"), set_ip(b, "10.0.0.2")},
             .options = {.dry_run = true},
             .net = {.first_search = {a, b}},
             .outcomes = {{outcome_status::would_change, "ip 10.0.0.1 -> 10.0.0.9"}, {outcome_status::unchanged, ""}}},
    run_case{.name = "unchanged",
             .rows = {set_ip(b, "10.0.0.2")},
             .net = {.first_search = {b}},
             .outcomes = {{outcome_status::unchanged, ""}}},
    run_case{.name = "confirmations_in_another_order_than_the_requests",
             .rows = {set_ip(a, "10.0.0.7"), set_ip(b, "10.0.0.8"), set_ip(c, "10.0.0.9")},
             .options = {.verify = false},
             .net = {.first_search = {a, b, c},
                     .answers = {{30, confirmation(at_ip(c, ip9)), ip9},
                                 {40, confirmation(at_ip(a, ip7)), ip1},
                                 {50, confirmation(at_ip(b, ip8)), ip8}}},
             .outcomes = {{outcome_status::changed, ""}, {outcome_status::changed, ""}, {outcome_status::changed, ""}},
             .requests = {{0, ip1}, {0, ip2}, {0, ip3}},
             .ignored = 0},
    run_case{.name = "password_confirmed",
             .rows = {{0, printer_name{ip1}, {}}},
             .net = {.first_search = {a}, .answers = {{50, password_confirmation(11, new_password), ip1}}},
             .outcomes = {{outcome_status::changed, "password changed"}},
             .requests = {{0, ip1}},
             .password_change = true},
    // A dry run of a password change says what it would do to the printer it found, never "not found".
    run_case{.name = "password_dry_run",
             .rows = {{0, printer_name{ip1}, {}}},
             .options = {.dry_run = true},
             .net = {.first_search = {a}},
             .outcomes = {{outcome_status::would_change, "the password would change"}},
             .password_change = true},
    // The first request's answer is lost, the resend refused for its old password: asked
    // with the new one as the current one, the printer shows it has it.
    run_case{.name = "password_resend_refused_for_the_old_password",
             .rows = {{0, printer_name{ip1}, {}}},
             .net = {.first_search = {a},
                     .answers = {{250, password_refusal(11, status_password_error), ip1},
                                 {650, password_confirmation(11, new_password), ip1}}},
             .outcomes = {{outcome_status::changed, "password changed"}},
             .requests = {{0, ip1}, {200, ip1}, {600, ip1}},
             .password_change = true,
             .journal = std::vector{journal_outcome::confirmed}},
    // A wrong current password whose refusal comes late: refused, not a guess.
    run_case{.name = "password_wrong_and_its_refusal_late",
             .rows = {{0, printer_name{ip1}, {}}},
             .net = {.first_search = {a},
                     .answers = {{300, password_refusal(11, status_password_error), ip1},
                                 {650, password_refusal(11, status_password_error), ip1}}},
             .outcomes = {{outcome_status::refused, "密码错误!"}},
             .requests = {{0, ip1}, {200, ip1}, {600, ip1}, {1000, ip1}},
             .password_change = true,
             .journal = std::vector{journal_outcome::refused}},
    // Ctrl+C in each phase: nothing is sent after it, what never went out is "not sent",
    // and the journal hears how each row ended.
    run_case{.name = "stopped_while_the_printers_answer_the_search",
             .rows = {set_ip(a, "10.0.0.9")},
             .options = {.stop_at = -1},
             .net = {.first_search = {a}},
             .outcomes = {{outcome_status::not_sent, "nothing was sent"}},
             .journal = std::vector<journal_outcome>{},
             .not_listed = "stops the run's own first search"},
    run_case{
        .name = "stopped_while_sending_one_at_a_time",
        .rows = {set_ip(a, "10.0.0.7"), set_ip(b, "10.0.0.8"), set_ip(c, "10.0.0.9")},
        .options = {.pacing = {1, 512, milliseconds(5000)}, .stop_at = 100},
        .net = {.first_search = {a, b, c}, .answers = {{50, confirmation(at_ip(a, ip7)), ip1}}},
        .outcomes = {{outcome_status::changed, "interrupted before the verification search"},
                     {outcome_status::not_sent, "interrupted before it was sent"},
                     {outcome_status::not_sent, "interrupted before it was sent"}},
        .requests = {{0, ip1}},
        .journal = std::vector{journal_outcome::confirmed, journal_outcome::send_failed, journal_outcome::send_failed},
        // The rows never sent are known once the stop ends the run.
        .settled = std::vector<handed_out>{{50, 0}, {100, 1}, {100, 2}}},
    run_case{.name = "stopped_while_waiting_for_the_answer",
             .rows = {set_ip(a, "10.0.0.9")},
             .options = {.stop_at = 100},
             .net = {.first_search = {a}},
             .outcomes = {{outcome_status::not_answered, "interrupted before an answer came; 1 request sent"}},
             .requests = {{0, ip1}},
             .journal = std::vector{journal_outcome::unknown}},
    run_case{.name = "stopped_while_verifying",
             .rows = {set_ip(a, "10.0.0.9")},
             .options = {.stop_at = 1000},
             .net = {.first_search = {a}, .answers = {{50, confirmation(at_ip(a, ip9)), ip1}}},
             .outcomes = {{outcome_status::changed, "interrupted before the verification search"}},
             .requests = {{0, ip1}},
             .journal = std::vector{journal_outcome::confirmed}},
    // Rows settled before any write are handed out as the writes begin, a written row as its
    // request settles (the unanswered one 400 ms after its last resend), each once.
    run_case{.name = "rows_handed_out_as_their_outcomes_are_known",
             .rows = {{0, printer_name{ip7}, {.id = "7"}},
                      set_ip(a, "10.0.0.9"),
                      set_ip(b, "10.0.0.8"),
                      set_ip(c, "10.0.0.3")},
             .net = {.first_search = {a, b, c},
                     .verification = {at_ip(a, ip9), b, c},
                     .answers = {{50, confirmation(at_ip(a, ip9)), ip1}}},
             .outcomes = {{outcome_status::not_found, "no printer 10.0.0.7 answered"},
                          {outcome_status::changed, ""},
                          {outcome_status::not_answered, "no answer to 15 requests"},
                          {outcome_status::unchanged, ""}},
             .requests = unanswered_move(ip2, ip8, 0, {{0, ip1}}),
             .settled = std::vector<handed_out>{{0, 0}, {0, 3}, {50, 1}, {3000, 2}}},
    // Three printers fresh from the factory on one address, told apart by their frames:
    // each write goes to its own device, and an answer counts only from the device asked.
    run_case{.name = "factory_floor_by_frames",
             .rows = {{0, printer_name{seen_at_ip1(1).mac}, {.id = "21", .ip = "10.0.0.7"}},
                      {0, printer_name{seen_at_ip1(2).mac}, {.id = "22", .ip = "10.0.0.8"}},
                      {0, printer_name{seen_at_ip1(3).mac}, {.id = "23", .ip = "10.0.0.9"}}},
             .options = {.verify = false, .by_frames = true, .probe = true},
             .net = {.first_search = {seen_at_ip1(1), seen_at_ip1(2), seen_at_ip1(3)},
                     .answers = {{40, confirmation(planned_at(2, 22, ip8)), ip1, seen_at_ip1(1).mac},
                                 {50, confirmation(planned_at(1, 21, ip7)), ip1, seen_at_ip1(1).mac},
                                 {60, confirmation(planned_at(2, 22, ip8)), ip1, seen_at_ip1(2).mac},
                                 {70, confirmation(planned_at(3, 23, ip9)), ip1, seen_at_ip1(3).mac}}},
             .outcomes = {{outcome_status::changed, ""}, {outcome_status::changed, ""}, {outcome_status::changed, ""}},
             .requests = {{0, ip1, 1}, {0, ip1, 2}, {0, ip1, 3}},
             .ignored = 1,
             .probed = std::vector{ip7, ip8, ip9}},
    // A planned address another device holds on the link, in a dry run too: nothing is sent.
    run_case{.name = "planned_address_held_by_a_device_that_is_no_printer",
             .rows = {set_ip(a, "10.0.0.7")},
             .options = {.dry_run = true, .probe = true},
             .net = {.first_search = {a}, .wire = {{ip7, stranger}}},
             .problem = expected_problem{"ip",
                                         "10.0.0.7 is held on the link by a device that is no listed printer "
                                         "(MAC 02-00-00-00-00-99)",
                                         true},
             .probed = std::vector{ip7}},
    run_case{
        .name = "planned_address_held_forced",
        .rows = {set_ip(a, "10.0.0.7")},
        .options = {.verify = false, .force = true, .probe = true},
        .net = {.first_search = {a}, .answers = {{50, confirmation(at_ip(a, ip7)), ip1}}, .wire = {{ip7, stranger}}},
        .outcomes = {{outcome_status::changed, ""}},
        .requests = {{0, ip1}}},
    // The printer that holds the address now is leaving it: the chain goes on.
    run_case{.name = "chain_onto_an_address_its_printer_holds_on_the_wire",
             .rows = {set_ip(a, "10.0.0.2"), set_ip(b, "10.0.0.9")},
             .options = {.verify = false, .probe = true},
             .net = {.first_search = {a, b},
                     .answers = {{50, confirmation(at_ip(b, ip9)), ip9}, {250, confirmation(at_ip(a, ip2)), ip2}},
                     .wire = {{ip2, b.mac}}},
             .outcomes = {{outcome_status::changed, ""}, {outcome_status::changed, ""}},
             .requests = {{0, ip2}, {200, ip1}},
             .probed = std::vector{ip2, ip9}},
    // The free address a swap would go through is held: the next one is chosen and checked.
    run_case{.name = "swap_whose_free_address_is_held",
             .rows = {set_ip(a, "10.0.0.2"), set_ip(b, "10.0.0.1")},
             .options = {.dry_run = true, .probe = true},
             .net = {.first_search = {a, b}, .wire = {{ip1, a.mac}, {ip2, b.mac}, {ip253, stranger}}},
             .outcomes = {{outcome_status::would_change, "(by way of 10.0.0.252, to make room)"},
                          {outcome_status::would_change, "ip 10.0.0.2 -> 10.0.0.1"}},
             .probed = std::vector{ip2, ip253, ip1, ip252}},
    run_case{.name = "every_send_failed",
             .rows = {set_ip(a, "10.0.0.9")},
             .net = {.first_search = {a}, .sends_fail = true},
             .outcomes = {{outcome_status::send_failed, "could not be sent to 10.0.0.1"}},
             .requests = fifteen_between_ip1_and_ip9},
};

std::string case_name(const ::testing::TestParamInfo<ChangeRun::ParamType>& info) {
    return std::get<run_case>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Reports, ChangeRun,
                         ::testing::Combine(::testing::ValuesIn(reports), ::testing::Values(opening::searched)),
                         case_name);
INSTANTIATE_TEST_SUITE_P(OverAList, ChangeRun,
                         ::testing::Combine(::testing::ValuesIn(reports), ::testing::Values(opening::listed)),
                         case_name);

// Over a front end's list a row's place decides its printer, not its name: one of two printers
// with a name, and none for a place past the list's end though a printer has the name.
TEST(ChangeRunOverAList, RowsPickTheirPrinterByPlace) {
    change_options options;
    options.verify = false;
    options.listed = std::vector{a, twin_of_a};
    change_run run({{0, printer_name{std::int32_t{11}}, {.ip = "10.0.0.9"}, {}, 1},
                    {0, printer_name{a.ip}, {.ip = "10.0.0.8"}, {}, 2}},
                   current_password, options, moment{});
    driven seen;
    drive(run, {.first_search = {a, twin_of_a}, .answers = {{50, confirmation(at_ip(twin_of_a, ip9)), ip2}}}, seen,
          {.listed = true});
    EXPECT_EQ(seen.requests, (std::vector<sent_at>{{0, ip2}}));
    const std::vector<row_outcome> outcomes = run.outcomes();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_STREQ(status_name(outcomes[0].status), status_name(outcome_status::changed));
    ASSERT_TRUE(outcomes[0].before.has_value());
    EXPECT_TRUE(outcomes[0].before->equals(twin_of_a));
    EXPECT_STREQ(status_name(outcomes[1].status), status_name(outcome_status::not_found));
    EXPECT_EQ(outcomes[1].message, "no printer 10.0.0.1 answered");
}

// The last confirmation and the start of the verification come in one step: the rows handed
// out then are confirmed, not yet "not verified" (the window's batch showed them so).
TEST(ChangeRunOverAList, RowsConfirmedAsTheVerificationBeginsAreNotCalledUnverified) {
    change_options options;
    options.listed = std::vector{a, b};
    change_run run({set_ip(a, "10.0.0.8"), set_ip(b, "10.0.0.9")}, current_password, options, moment{});
    change_run::step s = run.advance(moment{});
    ASSERT_EQ(s.requests.size(), 2u);
    for (const outgoing_request& out : s.requests) run.sent(out.request, true);
    for (const device_info& moved : {at_ip(a, ip8), at_ip(b, ip9)}) {
        const bytes d = confirmation(moved);
        run.on_answer(recognize_answer(d.data(), static_cast<std::int32_t>(d.size())), moved.ip);
    }
    s = run.advance(moment{} + milliseconds(10));
    ASSERT_EQ(run.current_phase(), change_run::phase::verifying);
    for (const std::size_t row : run.take_settled())
        EXPECT_STREQ(status_name(run.outcome(row).status), status_name(outcome_status::changed)) << "row " << row;
}

// A plan the journal cannot take whole sends nothing; outcomes it cannot keep are said.
TEST(ChangeRunJournal, RefusedPlansSendNothingAndFailedSettlesAreSaid) {
    memory_journal full;
    full.refusal = "database or disk is full";
    change_options options;
    options.journalled = true;
    change_run refused({set_ip(a, "10.0.0.7"), set_ip(b, "10.0.0.8")}, current_password, options, moment{});
    driven seen;
    drive(refused, {.first_search = {a, b}}, seen, {.kept_in = &full});
    ASSERT_TRUE(refused.problem().has_value());
    EXPECT_NE(refused.problem()->message.find("nothing was sent: database or disk is full"), std::string::npos);
    EXPECT_TRUE(seen.requests.empty());
    EXPECT_TRUE(full.changes.empty());

    memory_journal locked;
    locked.settle_refusal = "database is locked";
    options.verify = false;
    change_run unsettled({set_ip(a, "10.0.0.7")}, current_password, options, moment{});
    drive(unsettled, {.first_search = {a}, .answers = {{50, confirmation(at_ip(a, ip7)), ip1}}}, seen,
          {.kept_in = &locked});
    EXPECT_EQ(unsettled.outcomes().at(0).status, outcome_status::changed);
    EXPECT_EQ(unsettled.journal_problem(), "database is locked");
}

// The window's journal answers from another thread, later: the run sends nothing and keeps no
// time of its own meanwhile, a stop waits for the entries so that each ends "send failed", and
// the run is done only once its outcomes are kept.
TEST(ChangeRunJournal, WaitsForAJournalThatAnswersLater) {
    change_options options;
    options.journalled = true;
    options.verify = false;
    options.listed = std::vector<device_info>{a, b};
    change_run run({set_ip(a, "10.0.0.7"), set_ip(b, "10.0.0.8")}, current_password, options, moment{});
    change_run::step s = run.advance(moment{});
    ASSERT_EQ(s.to_record.size(), 2u);
    EXPECT_TRUE(s.requests.empty());
    EXPECT_FALSE(s.done);
    EXPECT_EQ(s.next, moment::max());
    s = run.advance(moment{} + milliseconds(500));
    EXPECT_TRUE(s.to_record.empty()) << "handed out once";
    EXPECT_TRUE(s.requests.empty());
    run.stop();
    EXPECT_FALSE(run.advance(moment{} + milliseconds(600)).done) << "its entries are not yet known";

    run.recorded(std::vector<std::int64_t>{41, 42});
    s = run.advance(moment{} + milliseconds(700));
    EXPECT_TRUE(s.requests.empty()) << "stopped before anything was sent";
    ASSERT_EQ(s.to_settle.size(), 2u);
    EXPECT_EQ(s.to_settle[0].entry, 41);
    EXPECT_EQ(s.to_settle[1].outcome, journal_outcome::send_failed);
    EXPECT_FALSE(s.done) << "done once the outcomes are kept";
    for (const row_outcome& o : run.outcomes()) EXPECT_EQ(o.status, outcome_status::not_sent);
    run.kept("disk I/O error");
    EXPECT_TRUE(run.advance(moment{} + milliseconds(800)).done);
    EXPECT_EQ(run.journal_problem(), "disk I/O error");
}

}  // namespace
