// Bringing the network up and down, the one way every program and test does it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/interface_table.h"
#include "net/namespace.h"

namespace vornel::net {

// While it lives: the open UDP service, the registry sending through it
// and listening to it. Made on the main thread after the application object, before any
// search; taken down in the reverse order. One at a time: a session made while another is
// open does not open.
class network_session {
public:
    // `interface_name` empty: every interface; else only that one (it must exist).
    explicit network_session(const std::string& interface_name = {});
    ~network_session();
    network_session(const network_session&) = delete;
    network_session& operator=(const network_session&) = delete;

    bool opened() const { return opened_; }
    // Interfaces a printer on another machine can answer on: not loopback.
    bool has_searchable_interface() const;
    // Whether the address lies in one of the searched subnets.
    bool on_local_network(const std::uint8_t* address) const;
    // The kernel's neighbour table: at most `entries` (gc_thresh3, shared by every namespace),
    // and an entry that resolved stays for up to `held_ms` (one and a half reachable times,
    // then five seconds stale) before a new one may take its place. More new destinations than
    // there is room for, and datagrams to them are dropped.
    struct neighbour_table {
        std::size_t entries = 1024;
        long held_ms = 50000;
    };
    neighbour_table neighbours() const;
    // A searched interface that had its link when the session opened and now is down, without
    // its link or without its address ("vt0 (10.77.0.1) is down or lost its link"); nothing
    // while each is as it was.
    std::optional<std::string> interface_lost() const;

private:
    bool opened_ = false;
};

}  // namespace vornel::net
