// Requests out, answers in: the registry's side of the printers' protocol.
#include "registry/printer_registry.h"

#include <algorithm>
#include <cstring>

#include "protocol/pointer_table.h"
#include "protocol/text_forms.h"
#include "registry/namespace.h"

namespace vornel::registry {

namespace {
template <class... F>
struct overloaded : F... {
    using F::operator()...;
};
template <class... F>
overloaded(F...) -> overloaded<F...>;  // clang 14 deduces no aggregate arguments by itself
}  // namespace

printer_registry& printer_registry::instance() {
    static printer_registry manager;
    return manager;
}

void printer_registry::add_listener(registry_listener* listener) { registry_listeners.push_back(listener); }

void printer_registry::remove_listener(registry_listener* listener) { remove_first(registry_listeners, listener); }

void printer_registry::add_answer_listener(answer_listener* listener) { answer_listeners.push_back(listener); }

void printer_registry::remove_answer_listener(answer_listener* listener) { remove_first(answer_listeners, listener); }

void printer_registry::set_port(datagram_port* new_port) { port = new_port; }

bool printer_registry::search() { return port && port->broadcast(build_search_request().data()); }

void printer_registry::clear() {
    devices.clear();
    keys.clear();
}

printer_registry::record_key printer_registry::key_of(const device_info& d) {
    return {d.id, d.ip, d.mask, d.gateway, d.mac, d.frame_mac};
}

std::size_t printer_registry::record_key_hash::operator()(const record_key& key) const {
    std::size_t hash = std::hash<std::int32_t>{}(key.id);
    for (const auto* part : {&key.ip, &key.mask, &key.gateway})
        for (std::uint8_t b : *part) hash = hash * 131 + b;
    for (std::uint8_t b : key.mac) hash = hash * 131 + b;
    if (key.frame_mac)
        for (std::uint8_t b : *key.frame_mac) hash = hash * 131 + b;
    return hash;
}

template <typename Change>
void printer_registry::change_record(device_info& device, Change change) {
    keys.erase(keys.find(key_of(device)));
    change(device);
    keys.insert(key_of(device));
}

bool printer_registry::update(const device_info& before, const device_info& after) {
    const record_key old = key_of(before);
    record_key now = key_of(after);
    // A device that sent its own MAC address sends its new one once it has it.
    if (!now.frame_mac && old.frame_mac) now.frame_mac = before.claims_other_mac() ? old.frame_mac : after.mac;
    if (!keys.count(old) || (now != old && keys.count(now))) return false;
    const auto listed = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return key_of(*d) == old; });
    if (now == old && (*listed)->dhcp == after.dhcp) return false;  // nothing to show
    change_record(**listed, [&](device_info& r) {
        r.assign({after.id, after.mac, after.ip, after.mask, after.gateway, after.dhcp});
        r.frame_mac = now.frame_mac;
    });
    notify_update(listed->get(), update_parameters);
    return true;
}

device_info* printer_registry::find_device(std::int32_t id) {
    const auto it = std::find_if(devices.begin(), devices.end(), [id](const auto& d) { return d->id == id; });
    return it == devices.end() ? nullptr : it->get();
}

// By index: a listener's nested loop may append records, never registry_listeners.
void printer_registry::notify_update(device_info* device, update_kind kind) {
    for (std::size_t i = 0; i < registry_listeners.size(); ++i) registry_listeners[i]->on_device_update(device, kind);
}

void printer_registry::on_receive(const std::uint8_t* data, std::int32_t length, const std::uint8_t* sender_address,
                                  std::uint16_t, const std::uint8_t* sender_mac) {
    const answer decoded = recognize_answer(data, length);
    std::optional<mac_bytes> frame;
    if (sender_mac) std::memcpy(frame.emplace().data(), sender_mac, 6);
    if (!answer_listeners.empty()) {
        ipv4_bytes sender;
        std::memcpy(sender.data(), sender_address, 4);
        for (std::size_t i = 0; i < answer_listeners.size(); ++i)
            answer_listeners[i]->on_answer(decoded, sender, frame);
    }
    std::visit(overloaded{
                   [](const ignored_datagram&) {},
                   [this, &frame](const discovery_answer& a) {
                       device_info found;
                       found.assign(a.block);
                       found.frame_mac = frame;
                       const record_key key = key_of(found);
                       if (keys.count(key)) return;  // an equal record is listed already
                       keys.insert(key);
                       device_info* added = devices.emplace_back(std::make_unique<device_info>(found)).get();
                       for (std::size_t i = 0; i < registry_listeners.size(); ++i)
                           registry_listeners[i]->on_device_found(added);
                   },
                   // A write's answer is the engine's to match: the list changes by its outcome.
                   [](const id_answer&) {},
                   [](const parameters_answer&) {},
                   [this](const mac_answer& a) {
                       if (device_info* d = find_device(a.header_id)) {
                           change_record(*d, [&](device_info& r) { r.mac = a.mac; });
                           notify_update(d, update_mac);
                       }
                   },
                   [this](const addresses_answer& a) {
                       if (device_info* d = find_device(a.header_id)) {
                           change_record(*d, [&](device_info& r) {
                               r.ip = a.ip;
                               r.mask = a.mask;
                               r.gateway = a.gateway;
                               r.dhcp = a.dhcp;
                           });
                           notify_update(d, update_addresses);
                       }
                   },
                   // The record keeps no password: the listeners hear that the printer took one.
                   [this](const password_answer& a) {
                       if (device_info* d = find_device(a.header_id)) notify_update(d, update_password);
                   },
                   [](const status_answer&) {},
               },
               decoded);
}

}  // namespace vornel::registry
