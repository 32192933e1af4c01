// Layer 2: a capture and injection handle (libpcap) on each local interface, so that the program
// knows which device each answer came from, sends a write in a frame to exactly one printer's
// MAC address, and asks by ARP probe whether an address is held. Opened at start-up while the
// program holds CAP_NET_RAW; every capability is dropped right after, before any input is read.
// Without the capability the program works over UDP alone.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/neighbour_table.h"
#include "net/net_service.h"
#include "protocol/wire.h"
#include "link/namespace.h"

namespace vornel::link {

// Why layer 2 is off.
enum class link_off_cause { none, not_opened, no_capability, could_not_drop, no_interface, closed };

class link_layer : public frame_witness {
public:
    static link_layer& instance();

    // Opens a handle on each interface that is up, not loopback and has an IPv4 address, then
    // drops every capability of the process (whether or not a handle opened). Once per process,
    // first thing in main.
    void open_and_drop_capabilities();
    // Closes the handles (the end of the program, or a test that wants the UDP way).
    void close();

    bool active() const { return !handles.empty(); }
    link_off_cause off_cause() const { return cause; }
    // Why layer 2 is off, in words for --version; empty while it is on.
    std::string why_off() const;
    // The interfaces with a handle, by name.
    std::vector<std::string> interface_names() const;

    // Sends a request to port 6001 of `to` in a frame to the device `device`, through the
    // interface whose subnet holds `to`, from the UDP service's port (so that the answer comes
    // back there). Nothing when no handle's subnet holds `to`; else whether the frame went out.
    std::optional<bool> send_to_device(const std::uint8_t* data, std::size_t length, const ipv4_bytes& to,
                                       const mac_bytes& device);

    // An ARP probe for `address` on the interface whose subnet holds it; false when none does.
    bool probe(const ipv4_bytes& address);
    // The devices that showed, since `probe`, that they hold one of `addresses`.
    std::vector<neighbour_entry> holders_of(const std::vector<ipv4_bytes>& addresses);

    std::optional<mac_bytes> source_of(const std::uint8_t* data, std::size_t length, const sockaddr_in& from) override;

private:
    struct handle;
    link_layer();
    ~link_layer();
    // Reads every frame each handle has waiting: answers into `sources`, ARP into `arp_seen`.
    void drain();
    handle* handle_for(const ipv4_bytes& address);

    std::vector<std::unique_ptr<handle>> handles;
    link_off_cause cause = link_off_cause::not_opened;
    // Frame sources of answers the socket has yet to hand out, by sender and bytes, oldest first.
    std::map<std::string, std::deque<mac_bytes>> sources;
    std::size_t sources_count = 0;
    std::vector<neighbour_entry> arp_seen;
    std::uint16_t next_identification = 1;
};

// Sends a write to `to`: in a frame to `device` where layer 2 is on and the device is known
// (exactly that device gets it), else by UDP. Whether the system took it.
bool send_write(const std::vector<std::uint8_t>& bytes, const ipv4_bytes& to, const std::optional<mac_bytes>& device);

// One line for --version and the About box: whether layer 2 is on, and on which interfaces or why not.
std::string link_mode_text();

// The capabilities the process holds now, as /proc/self/status shows them ("CapEff" and
// "CapPrm", in hex); for doctor and the tests that check the drop.
std::string capability_sets();

}  // namespace vornel::link
