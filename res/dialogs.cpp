// The four dialog templates: controls in template order (the tab order), positions and
// sizes in dialog units.
#include <iterator>

#include "res/resource.h"
#include "res/resources.h"
#include "res/namespace.h"

namespace vornel::res {

namespace {

using enum control_kind;

// Constant tables describe each dialog: an array of controls, then an entry in `templates` that
// adds the size, caption and font and points at that array. `find_dialog_template` hands out a
// pointer to the entry, and the caller walks `items` for `item_count` controls. All of it is
// static and constant, so those pointers stay valid and nobody frees them.
constexpr dialog_item about_items[] = {
    {-1, icon, nullptr, 14, 14, 20, 20, false},
    {-1, label, L"Vornel，1.0 版", 42, 14, 114, 8, false},
    {-1, label, L"局域网打印机网络参数设置工具", 42, 26, 114, 8, false},
    {IDOK, default_button, L"确定", 113, 41, 50, 14, true},
};

// Tab order follows the array and not the screen: from search at x 7 it goes to exit at x 306,
// then back to x 77 and 147.
constexpr dialog_item main_items[] = {
    {IDC_SEARCH, default_button, L"搜索打印机", 7, 7, 50, 14, true},
    {IDCANCEL, push_button, L"退出", 306, 7, 50, 14, true},
    {IDC_SET_PRINTER, push_button, L"设置打印机", 77, 7, 50, 14, true},
    {IDC_CHANGE_PASSWORD, push_button, L"修改密码", 147, 7, 50, 14, true},
    {IDC_PRINTER_LIST, list, nullptr, 7, 44, 357, 190, true},
};

// Each label sits just before its edit.
constexpr dialog_item param_items[] = {
    {IDOK, default_button, L"确定", 38, 133, 50, 14, true},
    {IDCANCEL, push_button, L"取消", 119, 133, 50, 14, true},
    {-1, label, L"设备ID：", 17, 12, 32, 8, false},
    {IDC_PRINTER_ID, edit, nullptr, 73, 10, 110, 12, true},
    {-1, label, L"IP地址：", 17, 30, 32, 8, false},
    {IDC_IP, edit, nullptr, 73, 28, 110, 12, true},
    {-1, label, L"子网掩码：", 17, 48, 41, 8, false},
    {IDC_MASK, edit, nullptr, 73, 46, 110, 12, true},
    {-1, label, L"网关：", 17, 66, 25, 8, false},
    {IDC_GATEWAY, edit, nullptr, 73, 64, 110, 12, true},
    {-1, label, L"MAC地址：", 17, 84, 40, 8, false},
    {IDC_MAC, edit, nullptr, 73, 82, 110, 12, true},
    {-1, label, L"密码：", 17, 102, 25, 8, false},
    {IDC_PASSWORD, password_edit, nullptr, 73, 100, 110, 12, true},
    {IDC_DHCP, check_box, L"使用DHCP分配IP", 18, 119, 101, 10, true},
};

// IDC_PASSWORD is also in `param_items`; a control number identifies a control only within its own
// dialog.
constexpr dialog_item password_items[] = {
    {IDOK, default_button, L"确定", 44, 87, 50, 14, true},
    {IDCANCEL, push_button, L"取消", 116, 87, 50, 14, true},
    {-1, label, L"原密码：", 17, 12, 33, 8, false},
    {IDC_PASSWORD, password_edit, nullptr, 73, 10, 110, 14, true},
    {-1, label, L"新密码：", 17, 33, 33, 8, false},
    {IDC_NEW_PASSWORD, password_edit, nullptr, 73, 31, 110, 14, true},
    {-1, label, L"新密码确认：", 17, 52, 49, 8, false},
    {IDC_CONFIRM_PASSWORD, password_edit, nullptr, 73, 49, 110, 14, true},
};

// `items` is a bare pointer, so the count must come from the same array.
constexpr dialog_template templates[] = {
    {IDD_ABOUTBOX, false, 170, 62, L"关于 Vornel", 9, L"MS Shell Dlg", about_items, int(std::size(about_items))},
    {IDD_VORNEL_DIALOG, true, 371, 241, L"Vornel", 9, L"MS Shell Dlg", main_items, int(std::size(main_items))},
    {IDD_PARAM_DLG, false, 208, 154, L"参数设置", 8, L"MS Shell Dlg", param_items, int(std::size(param_items))},
    {IDD_MODIFY_PSWD_DLG, false, 210, 108, L"修改密码", 8, L"MS Shell Dlg", password_items,
     int(std::size(password_items))},
};

}  // namespace

const dialog_template* find_dialog_template(unsigned id) {
    // By reference: the address returned must be the table's entry, not a loop copy's.
    for (const dialog_template& layout : templates)
        if (layout.id == id) return &layout;
    // For example 101, a string's number.
    return nullptr;
}

}  // namespace vornel::res
