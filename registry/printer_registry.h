// The registry of printers: the records of those that answered the search, the search request,
// and the decoding of answers into records and notifications. Changes to printers are the
// engine's (provisioning/change_run); their outcomes come back through `update`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "registry/answer_listener.h"
#include "registry/device_info.h"
#include "registry/registry_listener.h"
#include "protocol/datagram_port.h"
#include "protocol/datagram_listener.h"
#include "registry/namespace.h"

namespace vornel::registry {

// One per process; the network session makes it the UDP service's listener and gives it the
// port it sends through. It owns every record; the main dialog's rows and the editing dialogs
// hold plain pointers until the next clear.
class printer_registry : public datagram_listener {
public:
    static printer_registry& instance();

    void add_listener(registry_listener* listener);
    void remove_listener(registry_listener* listener);
    void add_answer_listener(answer_listener* listener);
    void remove_answer_listener(answer_listener* listener);

    // Where requests go from now on; nullptr: nowhere (every send fails).
    void set_port(datagram_port* port);

    // Broadcasts the search request; the records are not touched. False when it could not be sent.
    bool search();
    // Deletes every record. Listeners are not told: whoever holds pointers drops them first.
    void clear();

    // The listed record equal to `before` (by ID, addresses and MAC) takes `after`'s parameters,
    // and the listeners are told: how a change's outcome shows in the list.
    // False when no such record is listed, when another equal to `after` is, or when nothing
    // would change.
    bool update(const device_info& before, const device_info& after);

    // The first record with this ID, or nullptr.
    device_info* find_device(std::int32_t id);

    void on_receive(const std::uint8_t* data, std::int32_t length, const std::uint8_t* sender_address,
                    std::uint16_t sender_port, const std::uint8_t* sender_mac) override;

    // The records in the order of discovery.
    const std::vector<std::unique_ptr<device_info>>& records() const { return devices; }
    // Who is told of records, in the order they were added.
    const std::vector<registry_listener*>& listeners() const { return registry_listeners; }

private:
    // What `equals` compares and the frame's source (two devices answering alike are two
    // records where frames are seen), so that a burst of discovery answers is checked against the
    // listed records by hash instead of one scan each.
    struct record_key {
        std::int32_t id;
        ipv4_bytes ip, mask, gateway;
        mac_bytes mac;
        std::optional<mac_bytes> frame_mac;
        bool operator==(const record_key&) const = default;
    };
    struct record_key_hash {
        std::size_t operator()(const record_key& key) const;
    };
    static record_key key_of(const device_info& device);

    printer_registry() = default;
    void notify_update(device_info* device, update_kind kind);
    // Applies `change` to a listed record, keeping its key in `keys` current.
    template <typename Change>
    void change_record(device_info& device, Change change);

    datagram_port* port = nullptr;
    std::vector<registry_listener*> registry_listeners;
    std::vector<answer_listener*> answer_listeners;
    std::vector<std::unique_ptr<device_info>> devices;
    std::unordered_multiset<record_key, record_key_hash> keys;  // one per record in `devices`
};

}  // namespace vornel::registry
