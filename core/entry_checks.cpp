// Entry checks and refusal messages, in the user interface's own words.
#include "core/entry_checks.h"

#include "core/device_manager.h"
#include "core/text_forms.h"

const wchar_t* const no_printer_selected = L"没有选择要设置的打印机!";

std::wstring param_entry_error(const param_entry& entry) {
    if (entry.new_id == 0) return L"ID不能为0!";
    if (!text_to_ip(entry.ip_text)) return L"IP地址不合法!";
    if (!text_to_ip(entry.mask_text)) return L"子网掩码不合法!";
    if (!text_to_ip(entry.gateway_text)) return L"网关地址不合法!";
    // A MAC text whose 8-bit form is not 17 bytes could not be read and would send zeros.
    if (entry.mac_text.size() != 17 || wide_to_ansi(entry.mac_text).size() != 17) return L"MAC地址不合法!";
    if (entry.password_text.empty()) return L"请输入密码!";
    if (entry.password_text.size() != 8) return L"密码必须为8个字符!";
    return {};
}

bool params_changed(const param_entry& entry, const device_info& device) {
    return entry.ip_text != ip_to_text(device.ip.data()) || entry.mask_text != ip_to_text(device.mask.data()) ||
           entry.gateway_text != ip_to_text(device.gateway.data()) ||
           static_cast<std::int32_t>(entry.new_id) != device.id || entry.mac_text != mac_to_text(device.mac.data()) ||
           entry.use_dhcp != device.dhcp;
}

void send_param_entry(const param_entry& entry, device_info& device) {
    mac_bytes mac{};
    text_to_mac(wide_to_ansi(entry.mac_text), mac.data());
    device.password = entry.password_text;
    device_manager::instance().set_params(mac, device, static_cast<std::int32_t>(entry.new_id), *text_to_ip(entry.ip_text),
                                          *text_to_ip(entry.mask_text), *text_to_ip(entry.gateway_text),
                                          static_cast<std::uint8_t>(entry.use_dhcp));
}

std::wstring password_entry_error(const std::wstring& old_password, const std::wstring& new_password,
                                  const std::wstring& confirm_password) {
    if (new_password.empty()) return L"密码不能为空!";
    if (new_password.size() != 8) return L"密码必须为8个字符!";
    if (old_password.size() != new_password.size()) return L"密码必须为8个字符!";
    if (new_password != confirm_password) return L"确认密码输入错误!";
    return {};
}

void send_password_change(const std::wstring& old_password, const std::wstring& new_password, device_info& device) {
    device.password = old_password;
    device_manager::instance().change_password(new_password, device);
    device.password.clear();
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
