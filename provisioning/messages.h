// The texts in the program's own words (Chinese) that more than one front end shows: the entry
// checks, the printers' refusals, plans that cannot be made and undos that cannot be done, so
// that the window, vornel-cli and the Ansible modules say the same thing. The window's own words
// are in ui/window_texts.h and controls/list_texts.h.
#pragma once

#include "provisioning/namespace.h"

namespace vornel::provisioning {

namespace messages {

inline constexpr const wchar_t* id_zero = L"ID不能为0!";
inline constexpr const wchar_t* positive_integer = L"请输入一个正整数。";
inline constexpr const wchar_t* bad_ip = L"IP地址不合法!";
inline constexpr const wchar_t* bad_mask = L"子网掩码不合法!";
inline constexpr const wchar_t* bad_gateway = L"网关地址不合法!";
inline constexpr const wchar_t* bad_mac = L"MAC地址不合法!";
inline constexpr const wchar_t* no_password = L"请输入密码!";
inline constexpr const wchar_t* password_length = L"密码必须为8个字符!";

// A character the locale's character set cannot carry to the printer: refused, never replaced.
inline constexpr const wchar_t* password_unencodable = L"密码含有当前字符集无法表示的字符!";
inline constexpr const wchar_t* empty_new_password = L"密码不能为空!";
inline constexpr const wchar_t* confirm_mismatch = L"确认密码输入错误!";

// Where frames are seen: the answer came from another device than the MAC address it gives.
inline constexpr const wchar_t* answered_from_other = L"应答来自另一台设备（MAC %ls）：可能是克隆或冒充的设备";

// A printer's refusal; %d is the printer's ID.
inline constexpr const wchar_t* refused_checksum = L"校验和错误!\r\n打印机：%d 参数设置失败!";
inline constexpr const wchar_t* refused_password = L"密码错误!\r\n打印机：%d 参数设置失败!";
inline constexpr const wchar_t* refused_timeout = L"设置超时!\r\n打印机：%d 参数设置失败!";

// A code without words of its own: %02X the code, %d the ID.
inline constexpr const wchar_t* refused_other = L"未知错误(0x%02X)!\r\n打印机：%d 参数设置失败!";

// Entries that cannot be planned.
inline constexpr const wchar_t* batch_out_of_addresses = L"从起始IP地址起，子网内没有足够的空闲地址分配给所选的打印机!";
inline constexpr const wchar_t* batch_out_of_ids = L"从起始ID起，没有足够的ID分配给所选的打印机!";

// Why an entry of the change history cannot be undone; its details (addresses, what differs)
// follow on a new line.
inline constexpr const wchar_t* undo_password_change = L"密码的更改不能撤销!";
inline constexpr const wchar_t* undo_never_taken = L"这次更改没有生效，无需撤销!";
inline constexpr const wchar_t* undo_not_listed = L"列表中没有这台打印机，请先搜索!";
inline constexpr const wchar_t* undo_several_listed = L"列表中有多台打印机使用这个MAC地址，未发送!";
inline constexpr const wchar_t* undo_changed_since = L"打印机的设置已不是这次更改后的样子，未发送!";
inline constexpr const wchar_t* undo_address_taken = L"要恢复的IP地址已被列表中另一台打印机使用，未发送!";

}  // namespace messages

}  // namespace vornel::provisioning
