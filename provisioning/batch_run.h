// Pacing a batch of changes, sans-I/O: a few in flight at a time, the next handed out as one
// settles, and a cancel that keeps what was not sent from being sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class batch_state {
    unchanged,     // nothing to send: the printer already has the settings
    waiting,       // not handed out yet
    in_flight,     // handed out to be sent, not settled
    changed,       // the printer confirmed
    refused,       // the printer refused (`status`)
    not_answered,  // no answer while it was sent again
    not_sent,      // cancelled, stopped, or the system would not send it
};

// Owned by the window's batch dialog, which sends what `take_next` hands out, reports each
// outcome with `settle`, and calls `take_next` again.
class batch_run {
public:
    // One row per printer, `to_send[i]` false where nothing is to change; at most `in_flight`
    // rows are handed out and unsettled at any time.
    batch_run(const std::vector<bool>& to_send, std::size_t in_flight);

    // The rows to send now, in order, now in flight; none once cancelled.
    std::vector<std::size_t> take_next();
    // A row in flight has ended (`state` one of the settled states).
    void settle(std::size_t row, batch_state state, std::uint8_t status = 0);
    // Nothing more is handed out: every waiting row ends as not sent. Rows in flight settle normally.
    void cancel();

    bool cancelled() const { return stopped; }
    // Every row has ended.
    bool finished() const;
    // Rows that have ended (unchanged ones included), for the progress bar.
    std::size_t ended() const;

    batch_state state(std::size_t row) const { return rows[row].state; }
    std::uint8_t status(std::size_t row) const { return rows[row].status; }
    std::size_t size() const { return rows.size(); }
    std::size_t count(batch_state state) const;

private:
    struct row {
        batch_state state;
        std::uint8_t status = 0;
    };
    std::vector<row> rows;
    std::size_t limit;
    std::size_t next = 0;  // the first row not yet looked at for handing out
    bool stopped = false;
};
