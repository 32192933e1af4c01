// Entry checks and refusal messages, in the user interface's own words.
#include "core/entry_checks.h"

#include "core/device_manager.h"
#include "core/secrets.h"
#include "core/text_forms.h"

const wchar_t* const no_printer_selected = L"没有选择要设置的打印机!";

namespace {

constexpr const wchar_t* bad_ip = L"IP地址不合法!";
constexpr const wchar_t* bad_mask = L"子网掩码不合法!";
constexpr const wchar_t* bad_length = L"密码必须为8个字符!";

std::uint32_t host_order(const ipv4_bytes& a) {
    return std::uint32_t{a[0]} << 24 | std::uint32_t{a[1]} << 16 | std::uint32_t{a[2]} << 8 | a[3];
}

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
bool wire_password(const std::wstring& password) {
    auto ansi = wide_to_ansi_exact(password);
    if (!ansi) return false;
    const bool eight = ansi->size() == password_length;
    wipe(*ansi);
    return eight;
}

}  // namespace

param_entry::~param_entry() { wipe(password_text); }

std::wstring param_entry_error(const param_entry& entry) {
    if (entry.new_id == 0) return L"ID不能为0!";
    const bool fixed = entry.use_dhcp == 0;  // with DHCP the printer takes its addresses from the network
    const auto ip = typed_text_to_ip(entry.ip_text);
    if (!ip || (fixed && unusable_host(*ip))) return bad_ip;
    const auto mask = typed_text_to_ip(entry.mask_text);
    if (!mask || (fixed && !contiguous_mask(*mask))) return bad_mask;
    if (fixed && network_or_broadcast(*ip, *mask)) return bad_ip;
    if (!typed_text_to_ip(entry.gateway_text)) return L"网关地址不合法!";
    const auto mac = typed_text_to_mac(entry.mac_text);
    // A group address (broadcast included) or all zeros names no one printer.
    if (!mac || ((*mac)[0] & 1) || *mac == mac_bytes{}) return L"MAC地址不合法!";
    if (entry.password_text.empty()) return L"请输入密码!";
    if (!wire_password(entry.password_text)) return bad_length;
    return {};
}

bool gateway_outside_subnet(const param_entry& entry) {
    const auto ip = typed_text_to_ip(entry.ip_text);
    const auto mask = typed_text_to_ip(entry.mask_text);
    const auto gateway = typed_text_to_ip(entry.gateway_text);
    if (!ip || !mask || !gateway || entry.use_dhcp != 0) return false;
    const std::uint32_t m = host_order(*mask);
    return (host_order(*ip) & m) != (host_order(*gateway) & m);
}

bool params_changed(const param_entry& entry, const device_info& device) {
    return entry.ip_text != ip_to_text(device.ip.data()) || entry.mask_text != ip_to_text(device.mask.data()) ||
           entry.gateway_text != ip_to_text(device.gateway.data()) ||
           static_cast<std::int32_t>(entry.new_id) != device.id || entry.mac_text != mac_to_text(device.mac.data()) ||
           entry.use_dhcp != device.dhcp;
}

void send_param_entry(const param_entry& entry, device_info& device) {
    device.password = entry.password_text;
    device_manager::instance().set_params(*typed_text_to_mac(entry.mac_text), device, static_cast<std::int32_t>(entry.new_id),
                                          *typed_text_to_ip(entry.ip_text), *typed_text_to_ip(entry.mask_text),
                                          *typed_text_to_ip(entry.gateway_text), static_cast<std::uint8_t>(entry.use_dhcp));
}

std::wstring password_entry_error(const std::wstring& old_password, const std::wstring& new_password,
                                  const std::wstring& confirm_password) {
    if (new_password.empty()) return L"密码不能为空!";
    if (!wire_password(new_password)) return bad_length;
    if (!wire_password(old_password)) return bad_length;
    if (new_password != confirm_password) return L"确认密码输入错误!";
    return {};
}

void send_password_change(const std::wstring& old_password, const std::wstring& new_password, device_info& device) {
    device.password = old_password;
    device_manager::instance().change_password(new_password, device);
    wipe(device.password);
}

std::wstring status_message(std::uint8_t status, std::int32_t id) {
    wchar_t text[80];
    switch (status) {
    case status_checksum_error: std::swprintf(text, 80, L"校验和错误!\r\n打印机：%d 参数设置失败!", id); break;
    case status_password_error: std::swprintf(text, 80, L"密码错误!\r\n打印机：%d 参数设置失败!", id); break;
    case status_timeout: std::swprintf(text, 80, L"设置超时!\r\n打印机：%d 参数设置失败!", id); break;
    // A code without words of its own still says which printer refused, and how.
    default: std::swprintf(text, 80, L"未知错误(0x%02X)!\r\n打印机：%d 参数设置失败!", status, id); break;
    }
    return text;
}
