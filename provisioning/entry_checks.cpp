// Entry checks and refusal messages.
#include "provisioning/entry_checks.h"

#include <cwchar>

#include "protocol/secrets.h"
#include "protocol/text_forms.h"
#include "provisioning/address_number.h"
#include "provisioning/messages.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

namespace {

// 0.0.0.0, loopback, and multicast or reserved (224.0.0.0 and above): no printer answers there.
bool unusable_host(const ipv4_bytes& ip) { return host_order(ip) == 0 || ip[0] == 127 || ip[0] >= 224; }

// One-bits from the top without a gap, at least one of them.
bool contiguous_mask(const ipv4_bytes& mask) {
    const std::uint32_t m = host_order(mask);
    return m != 0 && (~m & (~m + 1)) == 0;
}

// The subnet's own network or broadcast address; /31 and /32 have neither.
bool network_or_broadcast(const ipv4_bytes& ip, const ipv4_bytes& mask) {
    const std::uint32_t m = host_order(mask);
    const std::uint32_t host = host_order(ip) & ~m;
    return ~m > 1 && (host == 0 || host == ~m);
}

// Exactly 8 bytes on the wire, every character representable: nothing is cut or replaced.
std::optional<entry_problem> wire_password_error(entry_field field, const std::wstring& password) {
    auto encoded = wide_to_locale_exact(password);
    if (!encoded) return entry_problem{field, messages::password_unencodable};
    // The length is taken before the wipe, and the wipe comes before both returns, so the encoded
    // copy of the password is cleared whether or not it fits.
    const bool eight = encoded->size() == password_length;
    wipe(*encoded);
    if (!eight) return entry_problem{field, messages::password_length};
    return std::nullopt;
}

}  // namespace

const char* field_key(entry_field field) {
    switch (field) {
    case entry_field::id: return "id";
    case entry_field::ip: return "ip";
    case entry_field::mask: return "mask";
    case entry_field::gateway: return "gateway";
    case entry_field::mac: return "mac";
    case entry_field::password: return "password";
    case entry_field::new_password: return "new_password";
    case entry_field::confirm_password: return "confirm_password";
    }
    // Reached only by a value outside the enum; callers get an empty string, not a null pointer.
    return "";
}

const char* field_rule(entry_field field) {
    switch (field) {
    case entry_field::id: return "a whole number from 1 to 4294967295, or from -2147483648 to -1 as listings print IDs";
    case entry_field::ip:
        return "four decimal numbers 0-255 joined by dots; with DHCP off not 0.0.0.0, 127.x.x.x, 224.0.0.0 or above, "
               "nor the subnet's network or broadcast address";
    case entry_field::mask:
        return "four decimal numbers 0-255 joined by dots; with DHCP off contiguous one-bits, not 0.0.0.0";
    case entry_field::gateway: return "four decimal numbers 0-255 joined by dots";
    case entry_field::mac:
        return "six pairs of hex digits joined all by - or all by :, not a group or broadcast address, not all zeros";
    case entry_field::password:
    case entry_field::new_password:
    case entry_field::confirm_password:
        return "exactly 8 bytes in the locale's character set, every character representable in it";
    }
    return "";
}

// Declaring a destructor leaves the struct without an implicit move, so moving an entry copies the
// password text. Each copy then wipes its own on destruction.
param_entry::~param_entry() { wipe(password_text); }

std::optional<mac_bytes> typed_printer_mac(const std::wstring& text) {
    const auto mac = typed_text_to_mac(text);
    // A group address (broadcast included) or all zeros names no one printer.
    if (!mac || ((*mac)[0] & 1) || *mac == mac_bytes{}) return std::nullopt;
    return mac;
}

std::optional<entry_problem> param_entry_error(const param_entry& entry) {
    // The ID is held unsigned, so a negative ID arrives as its 32-bit pattern and only 0 itself is
    // refused here.
    if (entry.new_id == 0) return entry_problem{entry_field::id, messages::id_zero};
    if (auto problem = address_entry_error(entry.ip_text, entry.mask_text, entry.gateway_text, entry.use_dhcp))
        return problem;
    if (!typed_printer_mac(entry.mac_text)) return entry_problem{entry_field::mac, messages::bad_mac};
    return password_error(entry.password_text);
}

std::optional<entry_problem> address_entry_error(const std::wstring& ip_text, const std::wstring& mask_text,
                                                 const std::wstring& gateway_text, std::int32_t use_dhcp) {
    const bool fixed = use_dhcp == 0;  // with DHCP the printer takes its addresses from the network
    const auto ip = typed_text_to_ip(ip_text);
    if (!ip || (fixed && unusable_host(*ip))) return entry_problem{entry_field::ip, messages::bad_ip};
    const auto mask = typed_text_to_ip(mask_text);
    if (!mask || (fixed && !contiguous_mask(*mask))) return entry_problem{entry_field::mask, messages::bad_mask};
    // This has to follow both parses, as it dereferences their results, and the mask check, as the
    // host part means little with a gapped mask. The fault is reported on the IP address, not the
    // mask.
    if (fixed && network_or_broadcast(*ip, *mask)) return entry_problem{entry_field::ip, messages::bad_ip};
    // Only the form of the gateway is checked, with or without DHCP. Whether it lies in the subnet
    // is left to gateway_outside_subnet, which does not block the entry.
    if (!typed_text_to_ip(gateway_text)) return entry_problem{entry_field::gateway, messages::bad_gateway};
    return std::nullopt;
}

std::optional<entry_problem> password_error(const std::wstring& password) {
    if (password.empty()) return entry_problem{entry_field::password, messages::no_password};
    return wire_password_error(entry_field::password, password);
}

bool gateway_outside_subnet(const param_entry& entry) {
    const auto ip = typed_text_to_ip(entry.ip_text);
    const auto mask = typed_text_to_ip(entry.mask_text);
    const auto gateway = typed_text_to_ip(entry.gateway_text);
    // Text that does not parse gives false, so this answers "no remark" and not "inside the
    // subnet"; param_entry_error has to report bad text.
    if (!ip || !mask || !gateway || entry.use_dhcp != 0) return false;
    const std::uint32_t m = host_order(*mask);
    return (host_order(*ip) & m) != (host_order(*gateway) & m);
}

bool params_changed(const param_entry& entry, const device_info& device) {
    // Addresses are compared as text, so one spelled differently from what ip_to_text or
    // mac_to_text produces counts as a change even when its bytes are the same. The ID is cast
    // back to signed, so a typed 4294967295 equals a stored -1.
    return entry.ip_text != ip_to_text(device.ip.data()) || entry.mask_text != ip_to_text(device.mask.data()) ||
           entry.gateway_text != ip_to_text(device.gateway.data()) ||
           static_cast<std::int32_t>(entry.new_id) != device.id || entry.mac_text != mac_to_text(device.mac.data()) ||
           entry.use_dhcp != device.dhcp;
}

device_info planned_record(const param_entry& entry, const device_info& current) {
    // Starting from a copy keeps whatever the record holds beyond the six settings replaced below.
    device_info planned = current;
    planned.id = static_cast<std::int32_t>(entry.new_id);
    // The parses are dereferenced without a test, so the entry must already have passed
    // param_entry_error; text that does not parse would be undefined behaviour here.
    planned.ip = *typed_text_to_ip(entry.ip_text);
    planned.mask = *typed_text_to_ip(entry.mask_text);
    planned.gateway = *typed_text_to_ip(entry.gateway_text);
    planned.mac = *typed_text_to_mac(entry.mac_text);
    planned.dhcp = static_cast<std::uint8_t>(entry.use_dhcp);
    return planned;
}

std::optional<entry_problem> password_entry_error(const std::wstring& old_password, const std::wstring& new_password,
                                                  const std::wstring& confirm_password) {
    if (new_password.empty()) return entry_problem{entry_field::new_password, messages::empty_new_password};
    if (auto problem = wire_password_error(entry_field::new_password, new_password)) return problem;
    // An empty old password has no message of its own here, unlike in password_error; it is left
    // to the length check. The new password is checked first, so when both are wrong the user
    // hears about the new one.
    if (auto problem = wire_password_error(entry_field::password, old_password)) return problem;
    if (new_password != confirm_password)
        return entry_problem{entry_field::confirm_password, messages::confirm_mismatch};
    return std::nullopt;
}

std::wstring status_message(std::uint8_t status, std::int32_t id) {
    // Passes the built-in texts through unchanged, so both overloads share one switch.
    return status_message(status, id, [](const wchar_t* text) { return std::wstring(text); });
}

std::wstring status_message(std::uint8_t status, std::int32_t id, message_words words) {
    wchar_t text[160];
    switch (status) {
    // The string returned by words() is a temporary that lives until the end of this statement,
    // long enough for swprintf to read its c_str(). Every translated format must keep the
    // specifiers in the same order, because the arguments are positional.
    case status_checksum_error: std::swprintf(text, 160, words(messages::refused_checksum).c_str(), id); break;
    case status_password_error: std::swprintf(text, 160, words(messages::refused_password).c_str(), id); break;
    case status_timeout: std::swprintf(text, 160, words(messages::refused_timeout).c_str(), id); break;
    // A code without words of its own still says which printer refused, and how.
    default: std::swprintf(text, 160, words(messages::refused_other).c_str(), status, id); break;
    }
    return text;
}

}  // namespace vornel::provisioning
