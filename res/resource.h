// Resource and control numbers shared by the templates and the dialogs' code.
#pragma once

#include "res/namespace.h"

namespace vornel::res {

constexpr unsigned IDM_ABOUTBOX = 0x0010;  // the About item of the main dialog's system menu
constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDS_ABOUTBOX = 101;
constexpr unsigned IDD_VORNEL_DIALOG = 102;
constexpr unsigned IDR_MAINFRAME = 128;
constexpr unsigned IDD_PARAM_DLG = 129;
constexpr unsigned IDD_MODIFY_PSWD_DLG = 131;

// The two buttons every dialog may have, as in every template.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

constexpr int IDC_SEARCH = 1000;
constexpr int IDC_SET_PRINTER = 1003;
constexpr int IDC_CHANGE_PASSWORD = 1004;
constexpr int IDC_PRINTER_LIST = 1005;
constexpr int IDC_PRINTER_ID = 1006;
constexpr int IDC_MAC = 1010;
constexpr int IDC_IP = 1011;
constexpr int IDC_MASK = 1012;
constexpr int IDC_GATEWAY = 1013;
constexpr int IDC_PASSWORD = 1014;
constexpr int IDC_NEW_PASSWORD = 1015;
constexpr int IDC_CONFIRM_PASSWORD = 1016;
constexpr int IDC_DHCP = 1017;

}  // namespace vornel::res
