// Probing addresses on the event loop, by frames or through the kernel.
#include "link/address_check.h"

#include <QTimer>
#include <algorithm>
#include <cstring>
#include <set>

#include "link/link_layer.h"
#include "net/interface_table.h"
#include "link/namespace.h"

namespace vornel::link {

namespace {

constexpr int probes = 3;
constexpr int probe_pause_ms = 200;
constexpr int probe_answer_ms = 500;
// The kernel asks again after a second: an answer lost once is still seen.
constexpr int kernel_answer_ms = 1200;
constexpr std::size_t kernel_group = 256;

}  // namespace

address_check::address_check(std::vector<ipv4_bytes> to_probe, finished on_done)
    : addresses(std::move(to_probe)), done(std::move(on_done)), timer(std::make_unique<QTimer>()) {
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, [this] { next_round(); });
    timer->start(0);
}

address_check::~address_check() = default;

void address_check::next_round() {
    link_layer& link = link_layer::instance();
    if (link.active()) {
        if (sends < probes) {
            for (const ipv4_bytes& a : addresses) link.probe(a);
            ++sends;
            timer->start(sends < probes ? probe_pause_ms : probe_answer_ms);
            return;
        }
        holders = link.holders_of(addresses);
    } else {
        const std::size_t end = std::min(addresses.size(), checked + kernel_group);
        if (sends == 0 && checked < end) {
            for (std::size_t i = checked; i < end; ++i) nudge_neighbour(addresses[i]);
            sends = 1;
            timer->start(kernel_answer_ms);
            return;
        }
        const std::set<ipv4_bytes> group(addresses.begin() + static_cast<std::ptrdiff_t>(checked),
                                         addresses.begin() + static_cast<std::ptrdiff_t>(end));
        for (const neighbour_entry& e : read_neighbours().value_or(std::vector<neighbour_entry>{}))
            if (group.contains(e.address)) holders.push_back(e);
        checked = end;
        sends = 0;
        if (checked < addresses.size()) {
            timer->start(0);
            return;
        }
    }
    // This computer's own addresses answer no probe of its own, yet are held all the same.
    for (const local_interface& own : read_local_interfaces().value_or(std::vector<local_interface>{}))
        for (const ipv4_bytes& a : addresses)
            if (std::memcmp(a.data(), &own.address, 4) == 0)
                holders.push_back({a, hardware_address(own.index).value_or(mac_bytes{}), own.index});
    // The callback may destroy this check: nothing of it is touched after.
    finished call = std::move(done);
    call(std::move(holders));
}

}  // namespace vornel::link
