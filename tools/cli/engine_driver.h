// Drives the engine's sans-I/O searches and change runs over the network session, on the
// event loop: it sends what a step asks for, feeds back found records, answers, send results
// and the time, and stops early when a signal arrives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "link/address_check.h"
#include "provisioning/change_run.h"
#include "provisioning/search_session.h"
#include "registry/answer_listener.h"
#include "registry/registry_listener.h"
#include "namespace.h"

namespace vornel::cli {

class engine_driver : public registry_listener, public answer_listener {
public:
    // `progress`: a one-line count of the printers found on standard error, when it is a terminal.
    explicit engine_driver(bool progress);
    ~engine_driver();
    engine_driver(const engine_driver&) = delete;
    engine_driver& operator=(const engine_driver&) = delete;

    // Each runs until done; false when a signal cut it short (caught_signal() says which): a
    // change run is then stopped, its outcomes final and journalled in `kept_in` (its journal,
    // when it was given `journalled`). `settled` hears each row of a change run once, as soon as
    // its outcome is known (change_run::take_settled).
    bool run(search_session& search);
    bool run(change_run& run, change_journal* kept_in, const std::function<void(std::size_t row)>& settled = {});

    // Answers lost in the kernel's or the socket's queue since the driver was made.
    std::uint64_t drops() const;

    void on_device_found(device_info* device) override;
    void on_device_update(device_info*, update_kind) override {}
    void on_answer(const answer& decoded, const ipv4_bytes& sender, const std::optional<mac_bytes>& frame) override;

private:
    // Runs the event loop for one short slice, ending by `until`; false once a signal arrived.
    bool wait(moment until);
    void show_progress();

    bool progress;
    std::uint64_t drops_at_start;
    search_session* current_search = nullptr;
    change_run* current_run = nullptr;
    std::size_t found = 0;
    std::unique_ptr<address_check> probing;  // while the run's planned addresses are checked on the wire
};

}  // namespace vornel::cli
