// Search sessions by tables of time-stamped answers: when each search request goes out and
// when the search ends.
#include "provisioning/search_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/answers.h"

using namespace vornel::provisioning;

namespace {

// The three records differ in all three arguments, so the tables can count them as separate
// printers.
const device_info a = printer(11, {10, 0, 0, 1}, 1);
const device_info b = printer(12, {10, 0, 0, 2}, 2);
const device_info c = printer(13, {10, 0, 0, 3}, 3);

struct timed_record {
    // Entries must stand in ascending order of this time: feeding stops at the first record not
    // yet due, and the printers found are compared with the table by position.
    int at;  // ms after the search began
    device_info record;
};

struct search_case {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    search_plan plan;
    std::vector<timed_record> answers;
    std::vector<int> passes;  // when search requests go out
    int end;
};

void PrintTo(const search_case& test_case, std::ostream* os) { *os << test_case.name; }

// Includes last when a step lands on it: every(500, 0, 2500) gives six times, 0 to 2500. The step
// must be above zero, or the loop would not end.
std::vector<int> every(int step, int first, int last) {
    std::vector<int> times;
    for (int t = first; t <= last; t += step) times.push_back(t);
    return times;
}

search_plan plan(int listen_ms, unsigned passes, bool given, std::vector<printer_name> wanted = {},
                 std::size_t expected = 0) {
    search_plan p;
    p.expected = expected;
    p.listen = milliseconds(listen_ms);
    p.listen_given = given;
    p.passes = passes;
    p.wanted = std::move(wanted);
    return p;
}

constexpr bool given = true, not_given = false;

// Test time counts from the clock's epoch and moves only when a test passes a later moment, so
// nothing here sleeps or reads a real clock.
moment at(int ms) { return moment{} + milliseconds(ms); }

int ms_of(moment m) { return static_cast<int>(std::chrono::duration_cast<milliseconds>(m - moment{}).count()); }

class SearchSession : public ::testing::TestWithParam<search_case> {};

// The front end either calls advance only when a step says (as vornel-cli does) or also
// after each record: the search ends alike.
TEST_P(SearchSession, SendsAndEndsOnTime) {
    const search_case& test_case = GetParam();
    for (const bool after_records : {false, true}) {
        SCOPED_TRACE(after_records ? "advanced after each record too" : "advanced when a step says");
        search_session search(test_case.plan, at(0));
        std::vector<int> passes;
        std::size_t next_record = 0;
        moment now = at(0);
        for (;;) {
            const search_session::step s = search.advance(now);
            if (s.send) passes.push_back(ms_of(now));
            if (s.done) break;
            // Waking again at once would spin and, in an event loop, read no answers.
            ASSERT_GT(ms_of(s.next), ms_of(now));
            bool fed = false;
            for (; next_record < test_case.answers.size() && at(test_case.answers[next_record].at) < s.next &&
                   !(fed && after_records);
                 ++next_record) {
                now = at(test_case.answers[next_record].at);
                search.found(test_case.answers[next_record].record, now);
                fed = true;
            }
            if (!fed || !after_records) now = s.next;
        }
        EXPECT_EQ(passes, test_case.passes);
        EXPECT_EQ(ms_of(now), test_case.end);
        EXPECT_EQ(search.passes_sent(), passes.size());
        ASSERT_EQ(search.printers().size(), next_record);
        for (std::size_t i = 0; i < next_record; ++i)
            EXPECT_TRUE(search.printers()[i].equals(test_case.answers[i].record)) << "printer " << i;
    }
}

// Must stay below b: objects in one source file are initialized in the order they are defined.
const printer_name name_b{b.ip};

INSTANTIATE_TEST_SUITE_P(
    Plans, SearchSession,
    ::testing::Values(
        search_case{"passes_spread_over_a_given_time", plan(3000, 6, given), {}, every(500, 0, 2500), 3000},
        search_case{"a_quiet_second_ends_a_search_without_a_given_time",
                    plan(3000, 6, not_given),
                    {{100, a}, {300, b}},
                    every(500, 0, 1000),
                    1300},
        search_case{"a_quiet_second_ends_a_search_nobody_answers", plan(3000, 6, not_given), {}, {0, 500}, 1000},
        search_case{"quiet_interval_of_two_passes_when_longer_than_a_second",
                    plan(6000, 4, not_given),
                    {{100, a}},
                    every(1500, 0, 3000),
                    3100},
        // Passes 30 ms apart: a printer 300 ms late is not missed.
        search_case{"quiet_interval_of_a_second_at_least_with_100_passes",
                    plan(3000, 100, not_given),
                    {{300, a}},
                    every(30, 0, 1290),
                    1300},
        search_case{"quiet_interval_from_the_last_new_printer",
                    plan(3000, 6, not_given, {printer_name{a.ip}}),
                    {{50, a}, {800, c}},
                    every(500, 0, 1500),
                    1800},
        search_case{"a_given_time_in_full_though_everyone_answered_at_once",
                    plan(2000, 4, given, {name_b}),
                    {{10, b}},
                    every(500, 0, 1500),
                    2000},
        search_case{"a_wanted_name_keeps_the_search_going_until_it_answers",
                    plan(3000, 6, not_given, {name_b}),
                    {{50, a}, {1700, b}},
                    every(500, 0, 2500),
                    2700},
        search_case{"a_wanted_name_answering_after_the_last_pass",
                    plan(3000, 6, not_given, {name_b}),
                    {{50, a}, {2600, b}},
                    every(500, 0, 2500),
                    3000},
        // 5 µs an answer: 20,000 expected fit between passes 250 ms apart, 100,000 need 500 ms,
        // and the quiet interval grows with them; a given time still ends the search.
        search_case{"twenty_thousand_expected_change_nothing",
                    plan(3000, 12, not_given, {}, 20000),
                    {{100, a}},
                    every(250, 0, 1000),
                    1100},
        search_case{"a_hundred_thousand_expected_spread_the_passes",
                    plan(3000, 12, not_given, {}, 100000),
                    {{100, a}},
                    every(500, 0, 1000),
                    1100},
        search_case{"half_a_million_expected_within_a_given_time",
                    plan(3000, 12, given, {}, 500000),
                    {{100, a}},
                    {0, 2500},
                    3000},
        search_case{"half_a_million_expected_wait_two_passes_for_news",
                    plan(12000, 12, not_given, {}, 500000),
                    {{100, a}},
                    every(2500, 0, 5000),
                    5100},
        search_case{"a_wanted_name_that_never_answers_to_the_time_limit",
                    plan(3000, 6, not_given, {name_b, printer_name{a.mac}}),
                    {{50, a}},
                    every(500, 0, 2500),
                    3000}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A printer answers every pass: a record equal to one found is neither a second printer nor
// news that keeps a search without a given time going; DHCP or an address apart, it is both.
struct repeat_case {
    const char* name;
    // Arrives at 900, before the end at 1100 that the first answer sets. Taken as new, it moves
    // the end to 900 + 1000 = 1900; taken as a repeat, it leaves 1100.
    device_info again;  // answers 800 ms after a did
    std::size_t printers;
    int end;
};

void PrintTo(const repeat_case& test_case, std::ostream* os) { *os << test_case.name; }

class SearchSessionRepeats : public ::testing::TestWithParam<repeat_case> {};

TEST_P(SearchSessionRepeats, CountOnceWhatAnswersAgainUnchanged) {
    const repeat_case& test_case = GetParam();
    const std::vector<timed_record> answers = {{100, a}, {900, test_case.again}};
    search_session search(plan(3000, 6, not_given), at(0));
    std::size_t next_record = 0;
    moment now = at(0);
    for (;;) {
        const search_session::step s = search.advance(now);
        if (s.done) break;
        ASSERT_GT(ms_of(s.next), ms_of(now));
        for (; next_record < answers.size() && at(answers[next_record].at) < s.next; ++next_record)
            search.found(answers[next_record].record, at(answers[next_record].at));
        now = s.next;
    }
    EXPECT_EQ(ms_of(now), test_case.end);
    ASSERT_EQ(search.printers().size(), test_case.printers);
    EXPECT_TRUE(search.printers()[0].equals(a));
    if (test_case.printers == 2) {
        EXPECT_TRUE(search.printers()[1].equals(test_case.again));
    }
}

// Works on its own copy, so a, b and c stay as they are for the other cases.
device_info changed(device_info d, auto change) {
    change(d);
    return d;
}

INSTANTIATE_TEST_SUITE_P(Answers, SearchSessionRepeats,
                         ::testing::Values(repeat_case{"the_same_record", a, 1, 1100},
                                           repeat_case{"other_dhcp", changed(a, [](auto& d) { d.dhcp = 1; }), 2, 1900},
                                           repeat_case{"another_address",
                                                       changed(a,
                                                               [](auto& d) {
                                                                   d.ip = {10, 0, 0, 9};
                                                               }),
                                                       2, 1900},
                                           repeat_case{"another_printer", b, 2, 1900}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// The printers a front end lists: a search over before it began, in the list's order, and deaf
// to any record found after.
TEST(SearchSessionOverAList, IsOverAtOnceWithTheListedPrinters) {
    const std::vector<device_info> shown = {c, a, b};
    search_session search(shown);
    const search_session::step s = search.advance(at(0));
    EXPECT_TRUE(s.done);
    EXPECT_FALSE(s.send);
    EXPECT_EQ(search.passes_sent(), 0u);
    search.found(printer(14, {10, 0, 0, 4}, 4), at(10));
    search.found(a, at(20));
    ASSERT_EQ(search.printers().size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(search.printers()[i].equals(shown[i])) << "printer " << i;
    EXPECT_TRUE(search.advance(at(5000)).done);
}

}  // namespace
