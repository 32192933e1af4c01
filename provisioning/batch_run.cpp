// The batch's queue: waiting, in flight, ended.
#include "provisioning/batch_run.h"

#include <algorithm>

// Each row moves from waiting to in flight to an outcome, or starts as unchanged and is never
// handed out. take_next fills the free places up to the limit, settle frees one, and cancel ends
// the waiting rows. The limit is at least 1, since with 0 no waiting row could ever be handed out.
batch_run::batch_run(const std::vector<bool>& to_send, std::size_t in_flight) : limit(std::max<std::size_t>(in_flight, 1)) {
    rows.reserve(to_send.size());
    for (const bool send : to_send) rows.push_back({send ? batch_state::waiting : batch_state::unchanged});
}

std::vector<std::size_t> batch_run::take_next() {
    std::vector<std::size_t> handed;
    if (stopped) return handed;
    std::size_t flying = count(batch_state::in_flight);
    // When the limit stops the loop, next still points at the row not handed out, so the following
    // call resumes there.
    for (; next < rows.size() && flying < limit; ++next) {
        if (rows[next].state != batch_state::waiting) continue;
        rows[next].state = batch_state::in_flight;
        handed.push_back(next);
        ++flying;
    }
    return handed;
}

void batch_run::settle(std::size_t row, batch_state state, std::uint8_t status) {
    // Only the first outcome counts; a repeated one, or one for a row never sent, changes nothing.
    if (rows[row].state != batch_state::in_flight) return;
    rows[row] = {state, status};
}

void batch_run::cancel() {
    stopped = true;
    for (row& r : rows)
        if (r.state == batch_state::waiting) r.state = batch_state::not_sent;
}

bool batch_run::finished() const {
    return std::none_of(rows.begin(), rows.end(), [](const row& r) {
        return r.state == batch_state::waiting || r.state == batch_state::in_flight;
    });
}

std::size_t batch_run::ended() const {
    return rows.size() - count(batch_state::waiting) - count(batch_state::in_flight);
}

std::size_t batch_run::count(batch_state state) const {
    return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [state](const row& r) { return r.state == state; }));
}
