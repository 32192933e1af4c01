// The window's writes by a table of answers and times: journalled before they go out, sent
// again while unanswered, settled once, with the journal told how each one ended.
#include "provisioning/printer_writes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/answers.h"
#include "support/memory_journal.h"

namespace {

// Drives printer_writes through four simulated seconds without a socket or a clock. The loop asks
// for due sends, reports whether each was taken, hands in the answer at its time and collects
// settled writes. A memory_journal receives the entries, so the test sees what was recorded before
// the first send and what was told at the end. The second test lets the journal refuse and expects
// nothing to go out.
const device_info before = printer(11, {10, 0, 0, 1}, 1);
// Differs from `before` in its address alone, so confirmation(before) is a well-formed answer that
// carries the wrong values.
const device_info planned = [] {
    device_info d = before;
    d.ip = {10, 0, 0, 9};
    return d;
}();

struct write_case {
    const char* name;
    bool password;
    std::optional<bytes> answer;  // from `from`, `answer_ms` after the first send
    ipv4_bytes from;
    request_state state;
    journal_outcome outcome;
    const char* detail;
    // Must be a multiple of 10: the loop compares its 10 ms steps for equality, so an answer at 55
    // would never be delivered.
    int answer_ms = 50;
    bool sends_taken = true;  // false: the system refuses every send
};

void PrintTo(const write_case& c, std::ostream* os) { *os << c.name; }

class PrinterWrites : public ::testing::TestWithParam<write_case> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterWrites,
    ::testing::Values(
        write_case{"confirmed_from_the_new_address", false, confirmation(planned), planned.ip, request_state::confirmed,
                   journal_outcome::confirmed, ""},
        write_case{"refused_with_the_printers_words", false, parameters_refusal(11, status_password_error), before.ip,
                   request_state::refused, journal_outcome::refused, "密码错误!\r\n打印机：11 参数设置失败!"},
        write_case{"a_confirmation_of_other_values_is_not_one", false, confirmation(before), before.ip,
                   request_state::unanswered, journal_outcome::unanswered, ""},
        write_case{"never_answered", false, std::nullopt, before.ip, request_state::unanswered,
                   journal_outcome::unanswered, ""},
        write_case{"password_confirmed", true, password_confirmation(11, "87654321"), before.ip,
                   request_state::confirmed, journal_outcome::confirmed, ""},
        // The refusal came after a resend, and the question with the new password goes unanswered.
        write_case{"password_refused_after_a_resend", true, password_refusal(11, status_password_error), before.ip,
                   request_state::unanswered, journal_outcome::unanswered, "", 250},
        write_case{"never_sent", false, std::nullopt, before.ip, request_state::send_failed,
                   journal_outcome::send_failed, "", 50, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrinterWrites, JournalsSendsAgainAndSettlesOnce) {
    const write_case& c = GetParam();
    memory_journal kept;
    printer_writes writes(&kept, "vornel");
    const moment start{};
    // Both calls give back a reason when the write is not accepted, and nothing when it is queued.
    const auto refused = c.password ? writes.change_password(before, L"12345678", L"87654321")
                                    : writes.set_parameters(before, planned, L"12345678", true, 4);
    ASSERT_FALSE(refused);
    ASSERT_EQ(kept.changes.size(), 1u);  // recorded before anything is due
    EXPECT_EQ(kept.changes[0].program, "vornel");
    EXPECT_EQ(kept.changes[0].kind, c.password ? journal_kind::password : journal_kind::parameters);
    // The entry holds no password, not even for a password change.
    EXPECT_TRUE(kept.changes[0].asked.password.empty());
    EXPECT_EQ(kept.changes[0].undo_of, c.password ? 0 : 4);  // a parameter change may undo an entry

    unsigned sends = 0;
    std::vector<write_outcome> settled;
    // Long enough for a request without an answer to give up, which the unanswered cases need in
    // order to settle at all.
    for (moment now = start; now < start + milliseconds{4000}; now += milliseconds{10}) {
        for (const outgoing_request& request : writes.due(now)) {
            EXPECT_EQ(request.to, before.ip);
            writes.sent(request.request, c.sends_taken);
            ++sends;
        }
        // Comes after due() in the same step, so a send of that moment goes out before the answer
        // is seen.
        if (c.answer && now == start + milliseconds{c.answer_ms}) {
            writes.on_answer(recognize_answer(c.answer->data(), static_cast<std::int32_t>(c.answer->size())), c.from);
        }
        // Emptied at each step, so a write handed out a second time would raise the count checked
        // below.
        for (const write_outcome& outcome : writes.take_settled()) settled.push_back(outcome);
    }
    ASSERT_EQ(settled.size(), 1u);  // reported once
    EXPECT_EQ(settled[0].state, c.state);
    EXPECT_EQ(settled[0].before.id, 11);
    EXPECT_EQ(kept.settled[0].first, c.outcome);
    EXPECT_EQ(kept.settled[0].second, c.detail);
    // The answers at 50 ms arrive before the first resend. The password refusal at 250 ms ends as
    // unanswered, so it falls under the resent cases too.
    const bool resent = c.state == request_state::unanswered || c.state == request_state::send_failed;
    if (resent) EXPECT_GT(sends, 1u);  // sent again while unanswered
    else EXPECT_EQ(sends, 1u);
}

TEST(PrinterWritesJournal, AChangeTheJournalRefusesIsNeverSent) {
    memory_journal kept;
    kept.refusal = "the disk is full";
    printer_writes writes(&kept, "vornel");
    EXPECT_EQ(writes.set_parameters(before, planned, L"12345678", true), "the disk is full");
    EXPECT_EQ(writes.change_password(before, L"12345678", L"87654321"), "the disk is full");
    // A refused call leaves nothing behind: no send is due and there is no time to wake up for.
    EXPECT_TRUE(writes.due(moment{}).empty());
    EXPECT_FALSE(writes.next_time());
}

}  // namespace
