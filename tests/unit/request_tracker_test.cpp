// The request tracker by tables of time-stamped sends and answers: which answer settles which
// request, when a request goes out again, and how each one ends.
#include "provisioning/request_tracker.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/answers.h"

using namespace vornel::provisioning;

namespace {

// Plays timed scripts against request_tracker without a network or a clock. A tracker_case lists
// requests, answers with their arrival times and the expected ends. The test adds the requests,
// then jumps from one next_time() to the next, taking sends from due(), reporting each with sent()
// and feeding the answers between through on_answer(). When no next time is left, the late answers
// go in, and the end states, the ignored count and, where given, the exact sends are compared.
const std::string old_password = "12345678";
// The password to be set, and also the current one in the question that follows a refused resend.
const std::string new_password = "87654321";

// One address for each of the printers a to d; ip9 is free and serves as a's new address.
const ipv4_bytes ip1 = {10, 0, 0, 1};
const ipv4_bytes ip2 = {10, 0, 0, 2};
const ipv4_bytes ip3 = {10, 0, 0, 3};
const ipv4_bytes ip4 = {10, 0, 0, 4};
const ipv4_bytes ip9 = {10, 0, 0, 9};
// No request goes to or plans this address, so an answer from here must settle nothing.
const ipv4_bytes stranger = {10, 0, 0, 5};

// Takes the record by value and changes that copy, so the original constant stays as it was.
device_info with(device_info d, auto change) {
    change(d);
    return d;
}

const device_info a = printer(11, ip1, 1);
const device_info a_moved = with(a, [](auto& d) { d.ip = ip9; });
const device_info b = printer(12, ip2, 2);
const device_info b_moved = with(b, [](auto& d) { d.ip = ip1; });  // to a's old address
const device_info c = printer(13, ip3, 3);
const device_info c_moved = with(c, [](auto& d) { d.id = 23; });
const device_info d = printer(14, ip4, 4);
const device_info d_moved = with(d, [](auto& r) { r.id = 24; });

struct planned_request {
    request_kind kind;
    device_info before;
    device_info planned;  // parameters only
    // False allows a single send. The request then waits for its answer until the deadline, or
    // ends as send_failed if that send was not taken.
    bool may_resend = true;
    // With {false} the first send fails and the later ones go out; an empty list lets them all go
    // out.
    std::vector<bool> taken{};  // whether the system took each send in turn; taken past the end
};

planned_request parameters(const device_info& before, const device_info& planned, bool may_resend = true,
                           std::vector<bool> taken = {}) {
    return {request_kind::parameters, before, planned, may_resend, std::move(taken)};
}

// `planned` repeats `before` because a password change alters no field of the record, and the test
// does not read it for this kind.
planned_request password(const device_info& before, std::vector<bool> taken = {}) {
    return {request_kind::password, before, before, true, std::move(taken)};
}

// A case must list its answers by rising time: delivery stops at the first one that is too late,
// and an earlier one behind it would be held up.
struct timed_answer {
    int at;  // ms after the requests were added
    bytes datagram;
    ipv4_bytes from;
    // Compared with what on_answer() returns. That is also true for an answer that a request takes
    // in without ending: the refusal of a password resend at 250 ms returns true, and the request
    // goes on with its question at 600. An answer to a search returns false, yet is left out of
    // the ignored count.
    bool settles;  // whether it settles a request
};

// The defaulted comparison lets whole schedules be compared, order included.
struct send {
    int at;
    // Index into the case's requests, in the order they were added.
    std::size_t request;
    ipv4_bytes to;
    bool operator==(const send&) const = default;
};

struct end_state {
    request_state state;
    // The code of the refusal that ended the request, and 0 for the other ends.
    std::uint8_t status;
    // Counts the sends the system did not take as well: a request whose eight sends all failed
    // still ends with 8.
    unsigned attempts;
    bool operator==(const end_state&) const = default;
};

// There is no default label, so a compiler can warn when a state is added without a name. The "?"
// covers a value outside the enumeration.
const char* state_name(request_state state) {
    switch (state) {
    case request_state::pending: return "pending";
    case request_state::confirmed: return "confirmed";
    case request_state::refused: return "refused";
    case request_state::unanswered: return "unanswered";
    case request_state::send_failed: return "send_failed";
    case request_state::not_sent: return "not_sent";
    }
    return "?";
}

// The status is a std::uint8_t, which a stream would print as a character, hence the int.
void PrintTo(const end_state& e, std::ostream* os) {
    *os << "{" << state_name(e.state) << ", status " << int(e.status) << ", " << e.attempts << " attempts}";
}

// The addresses here differ in their last byte alone, so that byte is enough to tell them apart.
void PrintTo(const send& s, std::ostream* os) {
    *os << "{" << s.at << " ms, request " << s.request << ", to ." << int(s.to[3]) << "}";
}

// The later members have defaults, so a case states just what it is about. Answers may be empty,
// which leaves the request to time and sending alone.
struct tracker_case {
    const char* name;
    std::vector<planned_request> requests;  // added at 0
    std::vector<timed_answer> answers;
    // One for each request, in the order they were added.
    std::vector<end_state> ends;
    // Answers to writes that no request took in, duplicates and late ones included.
    std::uint64_t ignored = 0;
    // Left out, the schedule goes unchecked; an empty list would instead demand that nothing is
    // sent.
    std::optional<std::vector<send>> sends{};  // checked when given
    // First pause, longest pause and the time after which a request gives up. With 100, 250 and
    // 1000 the pauses run 100, 200, 250, 250, so sends go at 0, 100, 300, 550 and 800; the next
    // would be at 1050, past the end.
    resend_timing timing{};
    // Requests in flight, first sends in a window, and the window's length. With 2, 3 and 1000 ms,
    // a and b go at 0 and c at 200. d has a free place then but would be the fourth first send, so
    // it waits until 1000, when a and b leave the window; its last send is at 3600.
    send_pacing pacing{};
};

void PrintTo(const tracker_case& test_case, std::ostream* os) { *os << test_case.name; }

// The epoch of the clock serves as the time when the requests are added; ms_of() is the way back.
moment at(int ms) { return moment{} + milliseconds(ms); }

int ms_of(moment m) { return static_cast<int>(std::chrono::duration_cast<milliseconds>(m - moment{}).count()); }

// The password change from the new password to itself, asked when a resend was refused.
bytes probe_bytes(const planned_request& r) {
    // The new password stands in both places, so these bytes differ from the request itself. The
    // tracker gets them at the start, because it may need them after a resend is refused.
    const auto request = build_password_request(r.before.id, new_password, new_password);
    return {request.begin(), request.end()};
}

// Builds what the tracker is given to send, and what its sends are later compared with.
bytes request_bytes(const planned_request& r) {
    if (r.kind == request_kind::password) {
        const auto request = build_password_request(r.before.id, old_password, new_password);
        return {request.begin(), request.end()};
    }
    const device_info& p = r.planned;
    // The old ID names the printer as it is now, while the planned ID travels among the new
    // values: c is addressed as 13 and told to become 23.
    const auto request =
        build_set_params_request(r.before.id, old_password, {p.id, p.mac, p.ip, p.mask, p.gateway, p.dhcp});
    return {request.begin(), request.end()};
}

class RequestTracker : public ::testing::TestWithParam<tracker_case> {};

// Plays the front end: calls `due` whenever the tracker asks, reports each send, and hands
// over every answer before the next call that comes after it (at the same moment, the call
// goes first); answers later than the last call come last.
TEST_P(RequestTracker, SettlesAsAnswersAndTimeSay) {
    const tracker_case& test_case = GetParam();
    request_tracker tracker(test_case.timing, test_case.pacing);
    std::vector<bytes> wire;
    for (const planned_request& r : test_case.requests) {
        wire.push_back(request_bytes(r));
        if (r.kind == request_kind::parameters)
            tracker.add_parameters(r.before, r.planned, wire.back(), r.may_resend);
        else
            tracker.add_password(r.before, wire.back(), probe_bytes(r), new_password);
    }
    std::vector<send> sends;
    std::vector<bool> settled_by;
    std::vector<unsigned> sends_of(test_case.requests.size());
    std::size_t next_answer = 0;
    const auto deliver_before = [&](std::optional<moment> limit) {
        for (; next_answer < test_case.answers.size() && (!limit || at(test_case.answers[next_answer].at) < *limit);
             ++next_answer) {
            const timed_answer& answer = test_case.answers[next_answer];
            const bytes& datagram = answer.datagram;
            settled_by.push_back(tracker.on_answer(
                recognize_answer(datagram.data(), static_cast<std::int32_t>(datagram.size())), answer.from));
        }
    };
    for (moment now = at(0);;) {
        for (const outgoing_request& out : tracker.due(now)) {
            sends.push_back({ms_of(now), out.request, out.to});
            const planned_request& asked = test_case.requests[out.request];
            EXPECT_TRUE(*out.bytes == wire[out.request] ||
                        (asked.kind == request_kind::password && *out.bytes == probe_bytes(asked)))
                << "send at " << ms_of(now) << " ms carries other bytes";
            const std::vector<bool>& taken = test_case.requests[out.request].taken;
            const unsigned n = sends_of[out.request]++;
            tracker.sent(out.request, n >= taken.size() || taken[n]);
        }
        const std::optional<moment> next = tracker.next_time();
        if (!next) break;
        ASSERT_GT(ms_of(*next), ms_of(now)) << "the tracker asks to be called again at once";
        deliver_before(next);
        now = *next;
    }
    deliver_before(std::nullopt);

    std::vector<bool> expected_settled_by;
    for (const timed_answer& answer : test_case.answers) expected_settled_by.push_back(answer.settles);
    EXPECT_EQ(settled_by, expected_settled_by);
    std::vector<end_state> ends;
    for (std::size_t i = 0; i < tracker.size(); ++i) {
        ends.push_back({tracker[i].state, tracker[i].status, tracker[i].attempts});
        // What would let someone replay a write or read a password goes once it is settled.
        EXPECT_TRUE(tracker[i].bytes.empty()) << "request " << i;
        EXPECT_TRUE(tracker[i].new_password.empty()) << "request " << i;
    }
    EXPECT_EQ(ends, test_case.ends);
    EXPECT_EQ(tracker.ignored(), test_case.ignored);
    if (test_case.sends) {
        EXPECT_EQ(sends, *test_case.sends);
    }
    EXPECT_TRUE(tracker.settled());
}

// A parameter change needs the whole planned record in the answer, from the old or the new
// address. A password change needs the printer's ID and the new password, from the address asked.
constexpr request_state confirmed = request_state::confirmed;
// A parameter refusal ends the request at once, and so does a password refusal of the first send
// or for a bad checksum. When a resend is refused for its old password, the outcome waits: refused
// at 300 and again at 650, the request still sends at 1000 and ends with 4 attempts, which leaves
// time for a confirmation such as the one at 700 to win.
constexpr request_state refused = request_state::refused;
// At least one send was taken and no answer decided the request. One taken send among eight is
// enough, even if it is the last, because the printer may have acted on it.
constexpr request_state unanswered = request_state::unanswered;
// The system took none of the sends, so no printer can have acted on the request, and answers that
// seem to fit it are ignored.
constexpr request_state send_failed = request_state::send_failed;

// Which answer settles which request. Unsettled requests are sent at 0, 200, 600, then every
// 400 ms to 2600, and end unanswered at 3000.
INSTANTIATE_TEST_SUITE_P(
    Answers, RequestTracker,
    ::testing::Values(
        tracker_case{"confirmation_from_the_old_address",
                     {parameters(a, a_moved)},
                     {{50, confirmation(a_moved), ip1, true}},
                     {{confirmed, 0, 1}}},
        tracker_case{"confirmation_from_the_new_address",
                     {parameters(a, a_moved)},
                     {{50, confirmation(a_moved), ip9, true}},
                     {{confirmed, 0, 1}}},
        tracker_case{"confirmation_from_a_stranger",
                     {parameters(a, a_moved)},
                     {{50, confirmation(a_moved), stranger, false}},
                     {{unanswered, 0, 8}},
                     1},
        tracker_case{"confirmation_with_the_old_values",
                     {parameters(a, a_moved)},
                     {{50, confirmation(a), ip1, false}},
                     {{unanswered, 0, 8}},
                     1},
        // Every field counts, not the address alone.
        tracker_case{"confirmation_with_another_gateway",
                     {parameters(a, a_moved)},
                     {{50,
                       confirmation(with(a_moved,
                                         [](auto& r) {
                                             r.gateway = {10, 0, 0, 1};
                                         })),
                       ip9, false}},
                     {{unanswered, 0, 8}},
                     1},
        // b moves to a's old address: b's confirmation from there is b's, not a's.
        tracker_case{"confirmation_for_another_printers_request_from_an_address_both_may_have",
                     {parameters(a, a_moved), parameters(b, b_moved)},
                     {{50, confirmation(b_moved), ip1, true}},
                     {{unanswered, 0, 8}, {confirmed, 0, 1}}},
        tracker_case{"confirmation_duplicated",
                     {parameters(a, a_moved)},
                     {{50, confirmation(a_moved), ip1, true}, {60, confirmation(a_moved), ip1, false}},
                     {{confirmed, 0, 1}},
                     1},
        tracker_case{"confirmation_just_before_the_deadline",
                     {parameters(a, a_moved)},
                     {{2999, confirmation(a_moved), ip9, true}},
                     {{confirmed, 0, 8}}},
        tracker_case{"confirmation_at_the_deadline_is_late",
                     {parameters(a, a_moved)},
                     {{3000, confirmation(a_moved), ip9, false}, {4000, confirmation(a_moved), ip1, false}},
                     {{unanswered, 0, 8}},
                     2},
        tracker_case{"refusal_from_the_old_address",
                     {parameters(a, a_moved)},
                     {{50, parameters_refusal(11, status_password_error), ip1, true}},
                     {{refused, status_password_error, 1}}},
        // A printer that refused kept its address and ID: from its new address, from a
        // stranger or with another ID, a refusal is somebody else's.
        tracker_case{"refusals_forged",
                     {parameters(a, a_moved)},
                     {{50, parameters_refusal(11, status_password_error), ip9, false},
                      {60, parameters_refusal(11, status_password_error), stranger, false},
                      {70, parameters_refusal(12, status_password_error), ip1, false}},
                     {{unanswered, 0, 8}},
                     3},
        tracker_case{"refusals_of_other_kinds_do_not_settle_a_parameter_change",
                     {parameters(a, a_moved)},
                     {{50, password_refusal(11, status_password_error), ip1, false},
                      {60, refusal(11, item_addresses, 13, status_timeout), ip1, false},
                      {70, refusal(11, item_parameters, id_length, status_timeout), ip1, false},
                      {80, parameters_refusal(11, status_timeout), ip1, true}},
                     {{refused, status_timeout, 1}},
                     3},
        // Code 0 refuses nothing, and carries no record to confirm with.
        tracker_case{"status_answer_with_code_zero",
                     {parameters(a, a_moved), password(b)},
                     {{50, parameters_refusal(11, 0), ip1, false}, {60, password_refusal(12, 0), ip2, false}},
                     {{unanswered, 0, 8}, {unanswered, 0, 8}},
                     2},
        tracker_case{"answers_to_searches_are_not_counted",
                     {parameters(a, a_moved)},
                     {{50, discovery(a_moved), ip9, false}, {60, discovery(a), ip1, false}},
                     {{unanswered, 0, 8}}},
        tracker_case{"password_confirmed",
                     {password(a)},
                     {{50, password_confirmation(11, new_password), ip1, true}},
                     {{confirmed, 0, 1}}},
        // From the printer asked, with its ID, carrying the new password: each missing once.
        tracker_case{"password_confirmations_that_do_not_count",
                     {password(a)},
                     {{50, password_confirmation(11, old_password), ip1, false},
                      {60, password_confirmation(11, new_password), stranger, false},
                      {70, password_confirmation(12, new_password), ip1, false},
                      {80, confirmation(a), ip1, false}},
                     {{unanswered, 0, 8}},
                     4},
        tracker_case{"password_refusal_kinds",
                     {password(a)},
                     {{50, parameters_refusal(11, status_checksum_error), ip1, false},
                      {60, password_refusal(11, status_checksum_error), ip1, true}},
                     {{refused, status_checksum_error, 1}},
                     1},
        tracker_case{"password_first_send_refused_for_its_old_password",
                     {password(a)},
                     {{50, password_refusal(11, status_password_error), ip1, true}},
                     {{refused, status_password_error, 1}}},
        // A resend refused for its old password: either the first request changed the password
        // (its answer lost) or none did. The next send asks with the new password as the current
        // one, which changes nothing and tells which.
        tracker_case{"password_resend_refused_and_the_new_password_is_taken",
                     {password(a)},
                     {{250, password_refusal(11, status_password_error), ip1, true},
                      {650, password_confirmation(11, new_password), ip1, true}},
                     {{confirmed, 0, 3}}},
        // The wrong current password, its refusal late: the question is refused too, and a
        // little later (no confirmation came meanwhile) that is the outcome.
        tracker_case{"password_resend_refused_and_the_new_password_refused_too",
                     {password(a)},
                     {{300, password_refusal(11, status_password_error), ip1, true},
                      {650, password_refusal(11, status_password_error), ip1, true}},
                     {{refused, status_password_error, 4}},
                     0,
                     std::vector<send>{{0, 0, ip1}, {200, 0, ip1}, {600, 0, ip1}, {1000, 0, ip1}}},
        // A refusal of the second send arrives after the question went out: the question's
        // confirmation still settles it.
        tracker_case{"password_late_refusal_of_a_resend_loses_to_the_confirmation",
                     {password(a)},
                     {{250, password_refusal(11, status_password_error), ip1, true},
                      {620, password_refusal(11, status_password_error), ip1, true},
                      {700, password_confirmation(11, new_password), ip1, true}},
                     {{confirmed, 0, 3}}},
        tracker_case{"password_question_unanswered",
                     {password(a)},
                     {{250, password_refusal(11, status_password_error), ip1, true}},
                     {{unanswered, 0, 10}}},
        tracker_case{"password_resend_refused_for_its_checksum",
                     {password(a)},
                     {{250, password_refusal(11, status_checksum_error), ip1, true}},
                     {{refused, status_checksum_error, 2}}}),
    [](const auto& instance) { return std::string(instance.param.name); });

// When requests go out, to where, and how sending failures end them.
INSTANTIATE_TEST_SUITE_P(
    Sends, RequestTracker,
    ::testing::Values(
        tracker_case{"resent_with_growing_pauses_until_give_up",
                     {parameters(a, a_moved)},
                     {},
                     {{unanswered, 0, 8}},
                     0,
                     std::vector<send>{{0, 0, ip1},
                                       {200, 0, ip1},
                                       {600, 0, ip1},
                                       {1000, 0, ip1},
                                       {1400, 0, ip1},
                                       {1800, 0, ip1},
                                       {2200, 0, ip1},
                                       {2600, 0, ip1}}},
        tracker_case{"pauses_capped_at_the_longest_pause",
                     {parameters(a, a_moved)},
                     {},
                     {{unanswered, 0, 5}},
                     0,
                     std::vector<send>{{0, 0, ip1}, {100, 0, ip1}, {300, 0, ip1}, {550, 0, ip1}, {800, 0, ip1}},
                     resend_timing{milliseconds(100), milliseconds(250), milliseconds(1000)}},
        tracker_case{"answered_after_the_first_resend",
                     {parameters(a, a_moved)},
                     {{300, confirmation(a_moved), ip9, true}},
                     {{confirmed, 0, 2}},
                     0,
                     std::vector<send>{{0, 0, ip1}, {200, 0, ip1}}},
        tracker_case{"not_resent_where_resending_may_reach_another_printer",
                     {parameters(a, a_moved, false), parameters(b, b_moved)},
                     {},
                     {{unanswered, 0, 1}, {unanswered, 0, 8}},
                     0,
                     std::vector<send>{{0, 0, ip1},
                                       {0, 1, ip2},
                                       {200, 1, ip2},
                                       {600, 1, ip2},
                                       {1000, 1, ip2},
                                       {1400, 1, ip2},
                                       {1800, 1, ip2},
                                       {2200, 1, ip2},
                                       {2600, 1, ip2}}},
        tracker_case{"password_change_resent_alike",
                     {password(a)},
                     {},
                     {{unanswered, 0, 8}},
                     0,
                     std::vector<send>{{0, 0, ip1},
                                       {200, 0, ip1},
                                       {600, 0, ip1},
                                       {1000, 0, ip1},
                                       {1400, 0, ip1},
                                       {1800, 0, ip1},
                                       {2200, 0, ip1},
                                       {2600, 0, ip1}}},
        // At most two in flight and three first sends a second: the fourth goes when the window
        // moves on, and its deadline counts from then.
        tracker_case{"first_sends_paced_and_deadlines_from_the_first_send",
                     {parameters(a, a_moved), parameters(b, b_moved), parameters(c, c_moved), parameters(d, d_moved)},
                     {{50, confirmation(a_moved), ip1, true},
                      {60, confirmation(b_moved), ip2, true},
                      {250, confirmation(c_moved), ip3, true}},
                     {{confirmed, 0, 1}, {confirmed, 0, 1}, {confirmed, 0, 1}, {unanswered, 0, 8}},
                     0,
                     std::vector<send>{{0, 0, ip1},
                                       {0, 1, ip2},
                                       {200, 2, ip3},
                                       {1000, 3, ip4},
                                       {1200, 3, ip4},
                                       {1600, 3, ip4},
                                       {2000, 3, ip4},
                                       {2400, 3, ip4},
                                       {2800, 3, ip4},
                                       {3200, 3, ip4},
                                       {3600, 3, ip4}},
                     {},
                     send_pacing{2, 3, milliseconds(1000)}},
        tracker_case{"every_send_failed",
                     {parameters(a, a_moved, true, {false, false, false, false, false, false, false, false})},
                     {},
                     {{send_failed, 0, 8}}},
        tracker_case{
            "the_one_send_allowed_failed", {parameters(a, a_moved, false, {false})}, {}, {{send_failed, 0, 1}}},
        // No send went out, so no answer can be to it; once one has, its confirmation counts.
        tracker_case{"answers_to_requests_the_system_never_took",
                     {parameters(a, a_moved, true, {false, false, false, false, false, false, false, false}),
                      password(b, {false, false, false, false, false, false, false, false})},
                     {{50, confirmation(a_moved), ip1, false},
                      {60, parameters_refusal(11, status_password_error), ip1, false},
                      {70, password_confirmation(12, new_password), ip2, false},
                      {80, password_refusal(12, status_password_error), ip2, false}},
                     {{send_failed, 0, 8}, {send_failed, 0, 8}},
                     4},
        tracker_case{"confirmation_once_a_send_after_a_failed_one_was_taken",
                     {parameters(a, a_moved, true, {false})},
                     {{100, confirmation(a_moved), ip1, false}, {250, confirmation(a_moved), ip1, true}},
                     {{confirmed, 0, 2}},
                     1},
        tracker_case{"one_send_taken_among_failures",
                     {parameters(a, a_moved, true, {false, false, true, false, false, false, false, false}),
                      password(b, {false, false, false, false, false, false, false, true})},
                     {},
                     {{unanswered, 0, 8}, {unanswered, 0, 8}}}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
