// Multi-pass searches over the registry, with the socket's drop counters read around them.
#include "search.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_set>

#include "registry/device_manager.h"
#include "protocol/text_forms.h"
#include "net/net_service.h"
#include "platform/message_loop.h"
#include "printer_output.h"

namespace {

// Copies each new record as its discovery answer gave it; equal copies are kept once.
class discovery_log : public device_manager_event {
public:
    std::vector<device_info> printers;

    void on_device_found(device_info* device) override {
        // The key joins raw bytes of fixed width (4 for the ID, 12 for three addresses, 6 for the
        // MAC address, 1 for DHCP), so no separators are needed to keep different records apart.
        std::string key(reinterpret_cast<const char*>(&device->id), sizeof device->id);
        for (const auto* part : {device->ip.data(), device->mask.data(), device->gateway.data()})
            key.append(reinterpret_cast<const char*>(part), 4);
        key.append(reinterpret_cast<const char*>(device->mac.data()), 6);
        key.push_back(static_cast<char>(device->dhcp));
        // Records that differ in any keyed field are all kept. Two printers answering with one IP
        // address but different MAC addresses both stay, which find_conflicts depends on.
        if (!keys.insert(key).second) return;
        device_info copy = *device;
        // The password is not part of a search result, so the copy must not carry it out.
        copy.password.clear();
        printers.push_back(copy);
    }
    void on_device_update(device_info*, update_kind, std::uint8_t) override {}

private:
    std::unordered_set<std::string> keys;
};

std::uint64_t drops_so_far() { return net_service::instance().drops(); }

}  // namespace

// Empties the shared registry first, so records from an earlier search are gone afterwards.
search_result search_printers(const cli_options& options, bool progress) {
    progress = progress && isatty(STDERR_FILENO);
    device_manager& registry = device_manager::instance();
    registry.clear();
    discovery_log log;
    registry.add_listener(&log);
    // The counter runs on across searches; only the difference at the end belongs to this one.
    const std::uint64_t drops_before = drops_so_far();
    // The time is split evenly: 6 seconds over 3 passes gives 2 seconds each. Stopping early saves
    // whole passes.
    const auto pass_time = std::chrono::duration<double>(options.timeout_seconds / options.passes);
    unsigned quiet_passes = 0;
    for (unsigned pass = 1; pass <= options.passes && quiet_passes < 2; ++pass) {
        const std::size_t before = log.printers.size();
        registry.search();
        const auto end = std::chrono::steady_clock::now() + pass_time;
        for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
            // Slices of about 100 ms keep the progress line moving. The cast cuts off fractions,
            // so the extra millisecond avoids a wait of zero just before the end.
            run_message_loop(std::min(left, std::chrono::milliseconds(100)) + std::chrono::milliseconds(1));
            if (progress)
                std::fprintf(stderr, "\rsearching: %zu printers, pass %u of %u ", log.printers.size(), pass,
                             options.passes);
        }
        // One new printer resets the count, so only two consecutive passes without any end the
        // search.
        quiet_passes = log.printers.size() == before ? quiet_passes + 1 : 0;
    }
    if (progress) std::fputs("\r\033[K", stderr);
    // The log lives on this stack frame and must be unregistered before the function returns.
    registry.remove_listener(&log);
    return {std::move(log.printers), drops_so_far() - drops_before};
}

std::vector<conflict> find_conflicts(const std::vector<device_info>& printers) {
    std::vector<conflict> conflicts;
    const auto group = [&](const char* field, auto value_of) {
        std::map<std::string, std::vector<std::size_t>> holders;
        for (std::size_t i = 0; i < printers.size(); ++i) holders[value_of(printers[i])].push_back(i);
        for (auto& [value, indices] : holders)
            if (indices.size() > 1) conflicts.push_back({field, value, indices});
    };
    group("ip", [](const device_info& d) { return ip_text(d.ip); });
    group("mac", [](const device_info& d) { return mac_text(d.mac); });
    group("id", [](const device_info& d) { return std::to_string(d.id); });
    return conflicts;
}

bool on_local_network(const ipv4_bytes& ip) {
    for (const local_interface& i : net_service::instance().interfaces) {
        std::uint32_t address;
        std::memcpy(&address, ip.data(), 4);
        if ((address & i.mask) == (i.address & i.mask)) return true;
    }
    return false;
}
