// The network's bring-up and shutdown.
#include "net/network_session.h"

#include <arpa/inet.h>
#include <net/if.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "net/net_service.h"
#include "registry/printer_registry.h"
#include "net/namespace.h"

namespace vornel::net {

network_session::network_session(const std::string& interface_name) {
    net_service& service = net_service::instance();
    opened_ = service.open();
    if (!opened_) return;
    if (!interface_name.empty()) {
        const unsigned index = if_nametoindex(interface_name.c_str());
        std::vector<local_interface> chosen = service.interfaces();
        std::erase_if(chosen, [index](const local_interface& i) { return i.index != index; });
        service.search_on(std::move(chosen));
    }
    printer_registry::instance().set_port(&service);
    service.add_listener(&printer_registry::instance());
}

network_session::~network_session() {
    if (!opened_) return;  // a refused open undid itself; a session open meanwhile is not ours
    net_service& service = net_service::instance();
    service.remove_listener(&printer_registry::instance());
    printer_registry::instance().set_port(nullptr);
    service.close();  // the events still posted for datagrams go with it
}

bool network_session::has_searchable_interface() const {
    const auto& table = net_service::instance().interfaces();
    return std::any_of(table.begin(), table.end(), [](const local_interface& i) { return !i.loopback; });
}

network_session::neighbour_table network_session::neighbours() const {
    neighbour_table table;
    // The limit is shown in the first namespace only; elsewhere the kernel's default stands.
    std::ifstream limit("/proc/sys/net/ipv4/neigh/default/gc_thresh3");
    if (std::size_t entries = 0; limit >> entries && entries > 0) table.entries = entries;
    long reachable_ms = 0;
    for (const local_interface& i : net_service::instance().interfaces()) {
        char name[IF_NAMESIZE] = {};
        if (!if_indextoname(i.index, name)) continue;
        std::ifstream time(std::string("/proc/sys/net/ipv4/neigh/") + name + "/base_reachable_time_ms");
        if (long ms = 0; time >> ms && ms > reachable_ms) reachable_ms = ms;
    }
    if (reachable_ms > 0) table.held_ms = reachable_ms * 3 / 2 + 5000;
    return table;
}

std::optional<std::string> network_session::interface_lost() const {
    const auto now = read_local_interfaces();
    if (!now) return std::nullopt;
    for (const local_interface& was : net_service::instance().interfaces()) {
        if (was.loopback || !was.linked) continue;
        const auto is = std::find_if(now->begin(), now->end(), [&was](const local_interface& i) {
            return i.index == was.index && i.address == was.address;
        });
        if (is != now->end() && is->linked) continue;
        char name[IF_NAMESIZE] = {}, address[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &was.address, address, sizeof address);
        const std::string interface = if_indextoname(was.index, name) ? name : "interface " + std::to_string(was.index);
        if (is == now->end()) return interface + " no longer has the address " + address;
        return interface + " (" + address + ") is down or lost its link";
    }
    return std::nullopt;
}

bool network_session::on_local_network(const std::uint8_t* address) const {
    std::uint32_t a;
    std::memcpy(&a, address, 4);
    const auto& table = net_service::instance().interfaces();
    return std::any_of(table.begin(), table.end(),
                       [a](const local_interface& i) { return (a & i.mask) == (i.address & i.mask); });
}

}  // namespace vornel::net
