// The event loop between the engine and the network.
#include "engine_driver.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "interruption.h"
#include "link/link_layer.h"
#include "net/event_loop.h"
#include "net/net_service.h"
#include "registry/printer_registry.h"
#include "namespace.h"

namespace vornel::cli {

namespace {

// Turns each step into traffic and the traffic into input for the next step: both run() functions
// loop over advance(), carry out what the step asks for and let wait() turn the event loop. The
// callbacks reach the search or change run at work through current_search and current_run, which
// are set only while run() is looping; outside that, a found printer is just counted.
moment now() { return std::chrono::steady_clock::now(); }

}  // namespace

engine_driver::engine_driver(bool show_progress)
    : progress(show_progress && isatty(STDERR_FILENO)), drops_at_start(net_service::instance().drops()) {
    printer_registry::instance().add_listener(this);
    printer_registry::instance().add_answer_listener(this);
}

engine_driver::~engine_driver() {
    printer_registry::instance().remove_answer_listener(this);
    printer_registry::instance().remove_listener(this);
    if (progress) std::fputs("\r\033[K", stderr);
}

std::uint64_t engine_driver::drops() const { return net_service::instance().drops() - drops_at_start; }

void engine_driver::on_device_found(device_info* device) {
    ++found;
    if (current_search) current_search->found(*device, now());
    if (current_run) current_run->found(*device, now());
}

void engine_driver::on_answer(const answer& decoded, const ipv4_bytes& sender, const std::optional<mac_bytes>& frame) {
    if (current_run) current_run->on_answer(decoded, sender, frame);
}

void engine_driver::show_progress() {
    if (!progress) return;
    if (current_run && current_run->current_phase() == change_run::phase::writing) {
        const auto p = current_run->progress();
        std::fprintf(stderr, "\rwriting: %zu of %zu sent, %zu settled ", p.sent, p.requests, p.settled);
    } else {
        std::fprintf(stderr, "\rsearching: %zu printers ", found);
    }
}

bool engine_driver::wait(moment until) {
    // One slice at most, short enough that Ctrl-C is answered at once and the engine sees
    // what arrived (a last answer, a found printer) without waiting for its own next time.
    constexpr milliseconds slice{50};
    const moment t = now();
    // Rounded up, since 0.3 ms cut down to 0 would make the caller spin without waiting: 20.4 ms
    // left gives 21, and 200 ms gives one slice of 50.
    if (t < until) run_event_loop(std::min(slice, std::chrono::ceil<milliseconds>(until - t)));
    show_progress();
    return !caught_signal();
}

bool engine_driver::run(search_session& search) {
    printer_registry& registry = printer_registry::instance();
    registry.clear();
    found = 0;
    current_search = &search;
    bool finished = true;
    for (;;) {
        const search_session::step s = search.advance(now());
        if (s.done) break;
        if (s.send) registry.search();
        if (!wait(s.next)) {
            finished = false;
            break;
        }
    }
    current_search = nullptr;
    return finished;
}

bool engine_driver::run(change_run& run, change_journal* kept_in, const std::function<void(std::size_t)>& settled) {
    printer_registry& registry = printer_registry::instance();
    net_service& service = net_service::instance();
    current_run = &run;
    bool finished = true;
    for (;;) {
        // A stopped run still settles its journal entries before it is done.
        if (finished && caught_signal()) {
            run.stop();
            finished = false;
        }
        change_run::step s = run.advance(now());
        if (kept_in && keep_in_journal(run, s, *kept_in)) continue;
        if (s.new_search) {
            registry.clear();
            service.discard_waiting();
            found = 0;
        }
        if (s.search) registry.search();
        if (!s.to_probe.empty())
            probing = std::make_unique<address_check>(std::move(s.to_probe),
                                                      [&run](const std::vector<neighbour_entry>& holders) {
                                                          std::vector<address_holder> held;
                                                          held.reserve(holders.size());
                                                          for (const neighbour_entry& e : holders)
                                                              held.push_back({e.address, e.mac});
                                                          run.probed(held);
                                                      });
        // Nothing goes out once a signal has come, even from a step handed out before it.
        for (const outgoing_request& r : s.requests)
            run.sent(r.request, !caught_signal() && send_write(*r.bytes, r.to, r.device));
        if (settled)
            for (const std::size_t row : run.take_settled()) settled(row);
        if (s.done) break;
        wait(s.next);
    }
    probing.reset();
    current_run = nullptr;
    return finished;
}

}  // namespace vornel::cli
