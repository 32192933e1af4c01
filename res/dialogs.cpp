// The four dialog templates: controls in template order (the tab order), positions and
// sizes in dialog units.
#include <array>

#include "platform/list_view_types.h"
#include "platform/resources.h"
#include "res/resource.h"

namespace {

constexpr DWORD child = WS_CHILD | WS_VISIBLE;
constexpr DWORD modal_frame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT;
constexpr DWORD edit = child | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD label = child | SS_LEFT | WS_GROUP;

const std::array<dialog_template, 4> templates{{
    {IDD_ABOUTBOX, modal_frame, 0, 170, 62, L"关于 Vornel", 9, L"MS Shell Dlg",
     {
         {-1, L"Static", nullptr, 14, 14, 20, 20, child | SS_ICON, IDR_MAINFRAME},
         {-1, L"Static", L"Vornel，1.0 版", 42, 14, 114, 8, child | SS_NOPREFIX | WS_GROUP},
         {-1, L"Static", L"局域网打印机网络参数设置工具", 42, 26, 114, 8, child | WS_GROUP},
         {IDOK, L"Button", L"确定", 113, 41, 50, 14, child | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
     }},
    {IDD_VORNEL_DIALOG, modal_frame | WS_VISIBLE, WS_EX_APPWINDOW, 371, 241, L"Vornel", 9, L"MS Shell Dlg",
     {
         {IDC_SEARCH, L"Button", L"搜索打印机", 7, 7, 50, 14, child | BS_DEFPUSHBUTTON | WS_TABSTOP},
         {IDCANCEL, L"Button", L"退出", 306, 7, 50, 14, child | BS_PUSHBUTTON | WS_TABSTOP},
         {IDC_SET_PRINTER, L"Button", L"设置打印机", 77, 7, 50, 14, child | BS_PUSHBUTTON | WS_TABSTOP},
         {IDC_CHANGE_PASSWORD, L"Button", L"修改密码", 147, 7, 50, 14, child | BS_PUSHBUTTON | WS_TABSTOP},
         {IDC_PRINTER_LIST, L"SysListView32", nullptr, 7, 44, 357, 190,
          child | LVS_REPORT | LVS_ALIGNLEFT | WS_BORDER | WS_TABSTOP},
     }},
    {IDD_PARAM_DLG, modal_frame, 0, 208, 154, L"参数设置", 8, L"MS Shell Dlg",
     {
         {IDOK, L"Button", L"确定", 38, 133, 50, 14, child | BS_DEFPUSHBUTTON | WS_TABSTOP},
         {IDCANCEL, L"Button", L"取消", 119, 133, 50, 14, child | BS_PUSHBUTTON | WS_TABSTOP},
         {-1, L"Static", L"设备ID：", 17, 12, 32, 8, label},
         {IDC_PRINTER_ID, L"Edit", nullptr, 73, 10, 110, 12, edit},
         {-1, L"Static", L"IP地址：", 17, 30, 32, 8, label},
         {IDC_IP, L"Edit", nullptr, 73, 28, 110, 12, edit},
         {-1, L"Static", L"子网掩码：", 17, 48, 41, 8, label},
         {IDC_MASK, L"Edit", nullptr, 73, 46, 110, 12, edit},
         {-1, L"Static", L"网关：", 17, 66, 25, 8, label},
         {IDC_GATEWAY, L"Edit", nullptr, 73, 64, 110, 12, edit},
         {-1, L"Static", L"MAC地址：", 17, 84, 40, 8, label},
         {IDC_MAC, L"Edit", nullptr, 73, 82, 110, 12, edit},
         {-1, L"Static", L"密码：", 17, 102, 25, 8, label},
         {IDC_PASSWORD, L"Edit", nullptr, 73, 100, 110, 12, edit | ES_PASSWORD},
         {IDC_DHCP, L"Button", L"使用DHCP分配IP", 18, 119, 101, 10, child | BS_AUTOCHECKBOX | WS_TABSTOP},
     }},
    {IDD_MODIFY_PSWD_DLG, modal_frame, 0, 210, 108, L"修改密码", 8, L"MS Shell Dlg",
     {
         {IDOK, L"Button", L"确定", 44, 87, 50, 14, child | BS_DEFPUSHBUTTON | WS_TABSTOP},
         {IDCANCEL, L"Button", L"取消", 116, 87, 50, 14, child | BS_PUSHBUTTON | WS_TABSTOP},
         {-1, L"Static", L"原密码：", 17, 12, 33, 8, label},
         {IDC_PASSWORD, L"Edit", nullptr, 73, 10, 110, 14, edit | ES_PASSWORD},
         {-1, L"Static", L"新密码：", 17, 33, 33, 8, label},
         {IDC_NEW_PASSWORD, L"Edit", nullptr, 73, 31, 110, 14, edit | ES_PASSWORD},
         {-1, L"Static", L"新密码确认：", 17, 52, 49, 8, label},
         {IDC_CONFIRM_PASSWORD, L"Edit", nullptr, 73, 49, 110, 14, edit | ES_PASSWORD},
     }},
}};

}  // namespace

const dialog_template* find_dialog_template(UINT id) {
    for (const dialog_template& layout : templates)
        if (layout.id == id) return &layout;
    return nullptr;
}
