// The batch's pacing by a table of steps: how many are in flight, what is handed out next,
// and what a cancel leaves unsent.
#include "provisioning/batch_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step: hand out (expecting `handed`), settle `row` as `state`, or cancel.
struct run_step {
    // The op decides which other fields count: take compares handed, settle passes row and state,
    // and cancel reads none of them. The defaults let each helper below fill in only what its op
    // needs.
    enum { take, settle, cancel } op;
    std::vector<std::size_t> handed = {};
    std::size_t row = 0;
    batch_state state = batch_state::changed;
};

// An empty list is a check too: take({}) expects that nothing may go out at that point.
run_step take(std::vector<std::size_t> handed) { return {run_step::take, std::move(handed)}; }
run_step settle(std::size_t row, batch_state state) { return {run_step::settle, {}, row, state}; }
run_step cancel() { return {run_step::cancel}; }

struct run_case {
    const char* name;
    std::vector<bool> to_send;
    // The most rows out at once. With 2 and five rows to send, the first take gives 0 and 1, and
    // the next gives nothing until one settles.
    std::size_t in_flight;
    std::vector<run_step> steps;
    // Each row's state at the end: u unchanged, w waiting, f in flight, c changed, r refused,
    // a not answered, s not sent.
    std::string states;
    // Compared after the last step only, so a case may stop midway: "cw" ends with row 1 still
    // waiting and expects false.
    bool finished;
};

void PrintTo(const run_case& c, std::ostream* os) { *os << c.name; }

// There is no default, so a compiler can warn about a state left out; '?' matches no expected
// string.
char letter(batch_state state) {
    switch (state) {
    case batch_state::unchanged: return 'u';
    case batch_state::waiting: return 'w';
    case batch_state::in_flight: return 'f';
    case batch_state::changed: return 'c';
    case batch_state::refused: return 'r';
    case batch_state::not_answered: return 'a';
    case batch_state::not_sent: return 's';
    }
    return '?';
}

constexpr batch_state changed = batch_state::changed;

class BatchRun : public ::testing::TestWithParam<run_case> {};

// In the first case, settling row 0 makes room for 2. Once 1 and 2 settle, 3 and 4 go together;
// only 4 settles, so row 3 stays 'f' and the run is unfinished.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchRun,
    ::testing::Values(
        run_case{"the_next_goes_as_one_settles",
                 {true, true, true, true, true},
                 2,
                 {take({0, 1}), take({}), settle(0, changed), take({2}), settle(1, batch_state::refused),
                  settle(2, batch_state::not_answered), take({3, 4}), settle(4, changed), take({})},
                 "crafc",
                 false},
        run_case{"rows_without_a_change_are_never_handed_out",
                 {false, true, false, true},
                 8,
                 {take({1, 3}), settle(1, changed), settle(3, changed), take({})},
                 "ucuc",
                 true},
        run_case{"a_cancel_leaves_the_waiting_unsent_and_the_sent_settle",
                 {true, true, true, true, true},
                 2,
                 {take({0, 1}), settle(0, changed), take({2}), cancel(), take({}), settle(1, batch_state::not_answered),
                  settle(2, changed)},
                 "cacss",
                 true},
        run_case{"a_send_the_system_refused_makes_room_for_the_next",
                 {true, true, true},
                 1,
                 {take({0}), settle(0, batch_state::not_sent), take({1}), settle(1, changed), take({2}),
                  settle(2, changed)},
                 "scc",
                 true},
        run_case{"a_settlement_for_a_row_not_in_flight_is_ignored",
                 {true, true},
                 1,
                 {settle(1, changed), take({0}), settle(0, changed), settle(0, batch_state::refused)},
                 "cw",
                 false},
        run_case{"nothing_to_send_is_finished_at_once", {false, false}, 8, {take({})}, "uu", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(BatchRun, HandsOutAndSettles) {
    const run_case& c = GetParam();
    batch_run run(c.to_send, c.in_flight);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const run_step& step = c.steps[i];
        switch (step.op) {
        // Taking also puts the rows in flight, so each step calls it just once. A mismatch does
        // not end the test, and the step's index tells repeated takes apart.
        case run_step::take: EXPECT_EQ(run.take_next(), step.handed) << "step " << i; break;
        case run_step::settle: run.settle(step.row, step.state); break;
        case run_step::cancel: run.cancel(); break;
        }
    }
    std::string states;
    for (std::size_t row = 0; row < run.size(); ++row) states += letter(run.state(row));
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(run.finished(), c.finished);
    // The expected count comes from the final letters: every row but those waiting or in flight,
    // so unchanged and unsent rows count as ended. "crafc" gives 5 - 1 = 4, "cacss" gives 5.
    EXPECT_EQ(run.ended(), states.size() - static_cast<std::size_t>(std::count_if(states.begin(), states.end(), [](char s) {
                               return s == 'w' || s == 'f';
                           })));
}

}  // namespace
