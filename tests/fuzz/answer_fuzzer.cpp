// Fuzzes what the program does with a sequence of datagrams from the network, against a
// model of what the registry must hold after each one, written from the byte layouts
// without the program's decoder: records only from complete discovery answers, one per
// distinct record; the MAC's and the addresses' write answers applied only to the record their
// header's ID names, and the ID's and the parameters' left to the change engine. Input: for each
// datagram a control byte (bit 0: seal with a correct checksum, so that the bodies are
// reached; bits 1-2: which of four senders), a length byte, then that many bytes.
#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "registry/printer_registry.h"
#include "protocol/text_forms.h"

using namespace vornel::registry;
using namespace vornel::protocol;

namespace {

struct model_record {
    std::int32_t id;
    std::uint8_t mac[6], ip[4], mask[4], gateway[4];
    std::uint8_t dhcp;
};

std::int32_t le32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                     std::uint32_t{p[3]} << 24);
}

void reversed(const std::uint8_t* p, std::uint8_t* out) {
    for (int i = 0; i < 4; ++i) out[i] = p[3 - i];
}

// The 25-byte block: ID, MAC, two spare bytes, three addresses last number first, DHCP.
void take_block(const std::uint8_t* b, model_record& r) {
    r.id = le32(b);
    std::memcpy(r.mac, b + 4, 6);
    reversed(b + 12, r.ip);
    reversed(b + 16, r.mask);
    reversed(b + 20, r.gateway);
    r.dhcp = b[24];
}

bool same_key(const model_record& a, const model_record& b) {
    return a.id == b.id && !std::memcmp(a.mac, b.mac, 6) && !std::memcmp(a.ip, b.ip, 4) &&
           !std::memcmp(a.mask, b.mask, 4) && !std::memcmp(a.gateway, b.gateway, 4);
}

bool sealed(const std::vector<std::uint8_t>& d) {
    unsigned sum = 0;
    for (std::size_t i = 2; i < d.size(); ++i) sum += d[i];
    return d.size() > 2 && (sum & 0xFFFF) == (d[0] | d[1] << 8u);
}

model_record* first_with_id(std::vector<model_record>& model, std::int32_t id) {
    for (auto& r : model)
        if (r.id == id) return &r;
    return nullptr;
}

// What the datagram must do to the records.
void follow(std::vector<model_record>& model, const std::vector<std::uint8_t>& d) {
    if (d.size() < 9 || !sealed(d)) return;
    const std::uint8_t command = d[6], item = d[7], length = d[8];
    const std::int32_t header_id = le32(&d[2]);
    const std::size_t size = d.size();
    if (command == 0x03) {
        if (item != 8 || length != 25 || size < 34) return;
        model_record found{};
        take_block(&d[9], found);
        for (const auto& r : model)
            if (same_key(r, found)) return;
        model.push_back(found);
        return;
    }
    // Status answers change nothing; nor do the ID's and the parameters' write answers, whose
    // outcome the change engine matches against what it sent.
    if (command != 0x10) return;
    if (item == 12 && size >= 15) {
        if (model_record* r = first_with_id(model, header_id)) std::memcpy(r->mac, &d[9], 6);
    } else if (item == 20 && size >= 22) {
        if (model_record* r = first_with_id(model, header_id)) {
            std::memcpy(r->ip, &d[9], 4);
            std::memcpy(r->mask, &d[13], 4);
            std::memcpy(r->gateway, &d[17], 4);
            r->dhcp = d[21];
        }
    }
}

bool matches(const device_info& d, const model_record& r) {
    return d.id == r.id && !std::memcmp(d.mac.data(), r.mac, 6) && !std::memcmp(d.ip.data(), r.ip, 4) &&
           !std::memcmp(d.mask.data(), r.mask, 4) && !std::memcmp(d.gateway.data(), r.gateway, 4) && d.dhcp == r.dhcp;
}

// Every notification must name a listed record; a found record must be the newest one.
class checking_listener : public registry_listener {
public:
    std::size_t found = 0;
    void on_device_found(device_info* device) override {
        const auto& records = printer_registry::instance().records();
        if (records.empty() || records.back().get() != device) std::abort();
        ++found;
    }
    void on_device_update(device_info* device, update_kind) override {
        for (const auto& r : printer_registry::instance().records())
            if (r.get() == device) return;
        std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    printer_registry& registry = printer_registry::instance();
    registry.clear();
    checking_listener listener;
    registry.add_listener(&listener);
    std::vector<model_record> model;
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t control = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        std::vector<std::uint8_t> datagram(data + at + 2, data + at + 2 + length);
        at += 2 + length;
        if ((control & 1) && datagram.size() >= 2) {
            unsigned sum = 0;
            for (std::size_t i = 2; i < datagram.size(); ++i) sum += datagram[i];
            datagram[0] = static_cast<std::uint8_t>(sum);
            datagram[1] = static_cast<std::uint8_t>(sum >> 8);
        }
        // Four senders: what the list holds must follow from the datagrams alone.
        const std::uint8_t sender[4] = {10, 0, 0, static_cast<std::uint8_t>(control >> 1 & 3)};
        follow(model, datagram);
        registry.on_receive(datagram.data(), static_cast<std::int32_t>(datagram.size()), sender, printer_port, nullptr);
        const auto& records = registry.records();
        if (records.size() != model.size() || listener.found != model.size()) std::abort();
        for (std::size_t i = 0; i < model.size(); ++i)
            if (!matches(*records[i], model[i])) std::abort();
    }
    registry.remove_listener(&listener);
    registry.clear();
    return 0;
}
