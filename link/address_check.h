// Which devices hold some addresses on the link, before a printer is moved onto one of them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "net/neighbour_table.h"
#include "protocol/wire.h"
#include "link/namespace.h"

class QTimer;

namespace vornel::link {

// ARP probes where the program sees frames (three, 200 ms apart, then 500 ms for the answers),
// else the kernel's own resolution: a datagram to each address, and after the kernel's first
// retry (1.2 s) its neighbour table. Without frames the addresses go in groups of 256, so the
// kernel's table keeps every answer. Runs on the main thread's event loop.
class address_check {
public:
    using finished = std::function<void(std::vector<neighbour_entry> holders)>;
    // Starts at once; `done` is called once from the event loop, unless the check is gone first.
    address_check(std::vector<ipv4_bytes> addresses, finished done);
    ~address_check();
    address_check(const address_check&) = delete;
    address_check& operator=(const address_check&) = delete;

private:
    void next_round();

    std::vector<ipv4_bytes> addresses;
    finished done;
    std::size_t checked = 0;  // addresses whose group is done
    unsigned sends = 0;       // in the current group
    std::vector<neighbour_entry> holders;
    std::unique_ptr<QTimer> timer;
};

}  // namespace vornel::link
