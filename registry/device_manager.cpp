// Requests out, answers in: the registry's side of the printers' protocol.
#include "registry/device_manager.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "protocol/pointer_table.h"
#include "protocol/secrets.h"
#include "protocol/text_forms.h"

namespace {
// Inherits the call operator of each lambda it is given, so std::visit picks the one matching the
// answer's type. An answer type without a lambda fails to compile, so a new one cannot be
// overlooked in on_receive.
template <class... F>
struct overloaded : F... {
    using F::operator()...;
};
template <class... F>
overloaded(F...) -> overloaded<F...>;  // clang 14 deduces no aggregate arguments by itself
}  // namespace

device_manager& device_manager::instance() {
    // Constructed on the first call and kept until the process exits.
    static device_manager manager;
    return manager;
}

void device_manager::add_listener(device_manager_event* listener) { listeners.push_back(listener); }

void device_manager::remove_listener(device_manager_event* listener) { remove_first(listeners, listener); }

void device_manager::add_answer_listener(answer_listener* listener) { answer_listeners.push_back(listener); }

void device_manager::remove_answer_listener(answer_listener* listener) { remove_first(answer_listeners, listener); }

void device_manager::set_port(datagram_port* new_port) { port = new_port; }

// Without a port the broadcast is skipped and the result is false.
bool device_manager::search() { return port && port->broadcast(build_search_request().data()); }

void device_manager::clear() {
    awaiting.clear();
    devices.clear();
    keys.clear();
}

device_manager::record_key device_manager::key_of(const device_info& d) { return {d.id, d.ip, d.mask, d.gateway, d.mac}; }

std::size_t device_manager::record_key_hash::operator()(const record_key& key) const {
    std::size_t hash = std::hash<std::int32_t>{}(key.id);
    for (const auto* part : {&key.ip, &key.mask, &key.gateway})
        for (std::uint8_t b : *part) hash = hash * 131 + b;
    for (std::uint8_t b : key.mac) hash = hash * 131 + b;
    return hash;
}

template <typename Change>
void device_manager::change_record(device_info& device, Change change) {
    // The old key must be taken out before the change, since it is computed from the fields about
    // to change. Erasing by iterator removes one copy only, which matters when two records have
    // come to share a key. The record must be a listed one, or find would return end().
    keys.erase(keys.find(key_of(device)));
    change(device);
    keys.insert(key_of(device));
}

bool device_manager::set_params(const mac_bytes& mac, const device_info& device, std::int32_t new_id,
                                const ipv4_bytes& ip, const ipv4_bytes& mask, const ipv4_bytes& gateway,
                                std::uint8_t dhcp) {
    const parameter_block block{new_id, mac, ip, mask, gateway, dhcp};
    auto password = wide_to_ansi_exact(device.password);
    if (!password) return false;
    auto request = build_set_params_request(device.id, *password, block);
    wipe(*password);
    return send_request(request.data(), request.size(), device);
}

bool device_manager::change_password(const std::wstring& new_password, const device_info& device) {
    auto password = wide_to_ansi_exact(device.password);
    auto new_ansi = wide_to_ansi_exact(new_password);
    const bool encodable = password && new_ansi;
    std::optional<password_request> request;
    if (encodable) request = build_password_request(device.id, *password, *new_ansi);
    if (password) wipe(*password);
    if (new_ansi) wipe(*new_ansi);
    return request && send_request(request->data(), request->size(), device);
}

bool device_manager::send_request(std::uint8_t* request, std::size_t size, const device_info& device) {
    const bool sent = port && port->send_to(request, static_cast<std::int32_t>(size), device.ip.data());
    if (sent) ++awaiting[&device];  // an answer is awaited only for what went out
    wipe(request, size);
    return sent;
}

void device_manager::settle_awaited(const device_info* device) {
    const auto it = awaiting.find(device);
    if (it != awaiting.end() && --it->second == 0) awaiting.erase(it);
}

device_info* device_manager::find_device(std::int32_t id) {
    const auto it = std::find_if(devices.begin(), devices.end(), [id](const auto& d) { return d->id == id; });
    return it == devices.end() ? nullptr : it->get();
}

device_info* device_manager::find_by_address(const std::uint8_t* address) {
    const auto it = std::find_if(devices.begin(), devices.end(),
                                 [address](const auto& d) { return std::memcmp(d->ip.data(), address, 4) == 0; });
    return it == devices.end() ? nullptr : it->get();
}

// By index: a listener's nested loop may append records, never listeners.
void device_manager::notify_update(device_info* device, update_kind kind, std::uint8_t status) {
    settle_awaited(device);
    for (std::size_t i = 0; i < listeners.size(); ++i) listeners[i]->on_device_update(device, kind, status);
}

void device_manager::on_receive(const std::uint8_t* data, std::int32_t length, const std::uint8_t* sender_address,
                                std::uint16_t) {
    const answer decoded = recognize_answer(data, length);
    if (!answer_listeners.empty()) {
        ipv4_bytes sender;
        std::memcpy(sender.data(), sender_address, 4);
        for (std::size_t i = 0; i < answer_listeners.size(); ++i) answer_listeners[i]->on_answer(decoded, sender);
    }
    std::visit(
        overloaded{
            [](const ignored_datagram&) {},
            [this](const discovery_answer& a) {
                device_info found;
                found.assign(a.block);
                const record_key key = key_of(found);
                if (keys.count(key)) return;  // an equal record is listed already
                keys.insert(key);
                device_info* added = devices.emplace_back(std::make_unique<device_info>(std::move(found))).get();
                for (std::size_t i = 0; i < listeners.size(); ++i) listeners[i]->on_device_found(added);
            },
            [this, sender_address](const id_answer& a) {
                if (device_info* d = find_by_address(sender_address)) {
                    change_record(*d, [&](device_info& r) { r.id = a.id; });
                    notify_update(d, update_id, 0);
                }
            },
            [this, sender_address](const parameters_answer& a) {
                if (device_info* d = find_by_address(sender_address)) {
                    change_record(*d, [&](device_info& r) { r.assign(a.block); });
                    notify_update(d, update_parameters, 0);
                }
            },
            [this](const mac_answer& a) {
                if (device_info* d = find_device(a.header_id)) {
                    change_record(*d, [&](device_info& r) { r.mac = a.mac; });
                    notify_update(d, update_mac, 0);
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
                    notify_update(d, update_addresses, 0);
                }
            },
            [this](const password_answer& a) {
                if (device_info* d = find_device(a.header_id)) {
                    d->password = ansi_to_wide(a.password_ansi);
                    notify_update(d, update_password, 0);
                }
            },
            [this](const status_answer& a) {
                // Only the answer to a request counts: a flood of forged refusals opens no boxes.
                device_info* d = find_device(a.header_id);
                if (d && awaiting.count(d)) notify_update(d, a.kind, a.status);
            },
        },
        decoded);
}
