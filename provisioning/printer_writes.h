// Changes sent to printers already listed, as the window's dialogs send them: each recorded in
// the journal first, sent through the request tracker (again while unanswered), and settled
// into one outcome the front end tells the user about.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "provisioning/journal.h"
#include "provisioning/moment.h"
#include "provisioning/request_tracker.h"

// A request that has just settled: what was asked of which printer, and how it ended.
struct write_outcome {
    request_kind kind;
    device_info before;  // the printer as the request found it (no password)
    request_state state;
    std::uint8_t status;  // refused: the printer's code
    std::size_t request;  // which one: counted from 0 in the order they were asked
};

// Driven by one front end on its thread: the front end sends what `due` hands out, reports it
// with `sent`, feeds every decoded answer, and calls `due` again by `next_time`.
class printer_writes {
public:
    // `record_to` null: no journal. `program` names the front end in the journal.
    printer_writes(journal* record_to, std::string program, resend_timing timing = {});

    // Records and queues a checked set-parameters request with the printer's current password;
    // `may_resend` is false when another listed printer holds `before`'s address; `undo_of`, the
    // journal entry it takes back (0 for none). The reason when the journal cannot record it: then
    // nothing is queued.
    std::optional<std::string> set_parameters(const device_info& before, const device_info& planned,
                                              const std::wstring& password, bool may_resend,
                                              std::int64_t undo_of = 0);
    // Records and queues a checked password change.
    std::optional<std::string> change_password(const device_info& before, const std::wstring& old_password,
                                               const std::wstring& new_password);

    std::vector<outgoing_request> due(moment now);
    void sent(std::size_t request, bool taken);
    // True when the answer settled a request.
    bool on_answer(const answer& decoded, const ipv4_bytes& sender);
    // Requests settled since the last call, each once, in the order they were asked; their journal
    // entries are settled with them.
    std::vector<write_outcome> take_settled();
    // Why the journal could not keep the outcomes last taken, if it could not.
    const std::optional<std::string>& settle_failure() const { return journal_failure; }
    std::optional<moment> next_time() const { return tracker.next_time(); }
    // Requests asked so far: the last one asked is `requests() - 1`.
    std::size_t requests() const { return tracker.size(); }

private:
    std::optional<std::string> record(journal_kind kind, const device_info& before, const device_info& asked,
                                      std::int64_t undo_of = 0);

    journal* record_to;
    std::string program;
    request_tracker tracker;
    std::vector<std::int64_t> entries;  // the journal entry of each request, 0 for none
    std::vector<bool> reported;
    std::optional<std::string> journal_failure;
};
