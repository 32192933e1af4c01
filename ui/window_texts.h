// The window's own words (Chinese) beside its templates: tooltips, menu items, the filter, the
// batch dialog, the change history, the About box's mode line and the window's messages.
// Translated like every text, in the "messages" context.
#pragma once

#include "ui/namespace.h"

namespace vornel::ui {

namespace window_texts {

inline constexpr const wchar_t* no_printer_selected = L"没有选择要设置的打印机!";

// A change the journal could not record is not sent; the reason follows on the next line.
inline constexpr const wchar_t* not_journalled = L"无法记录此次更改，未发送!";

// The printers' answers came, but the journal could not keep them: its entries stay "unknown";
// the reason follows on the next line.
inline constexpr const wchar_t* not_settled = L"无法在更改记录中记下打印机的回应，记录仍为“未知”!";
inline constexpr const wchar_t* cannot_start = L"无法打开网络连接（UDP套接字或本机网络接口），程序将退出。";

// A change the printer never confirmed, though it was sent again: %d the printer's ID, %ls its
// IP and MAC addresses. The row keeps what the printer last reported.
inline constexpr const wchar_t* write_unanswered = L"打印机：%d（%ls）没有回应，设置可能没有生效!";

// A change refused before anything was sent, by what stands in its way: the planned address
// (%ls) and the device's MAC address that holds it (%ls); the address or MAC address (%ls) and
// the other printer (%ls); how many printers (%ls) answer from the address (%ls); the circle of
// addresses (%ls).
inline constexpr const wchar_t* refused_address_held = L"IP地址 %ls 已被网络上另一台设备（MAC %ls）占用，未发送!";
inline constexpr const wchar_t* refused_address_taken = L"IP地址 %ls 已被另一台打印机使用（%ls），未发送!";
inline constexpr const wchar_t* refused_mac_taken = L"MAC地址 %ls 已被另一台打印机使用（%ls），未发送!";
inline constexpr const wchar_t* refused_address_shared =
    L"%ls 台打印机都使用IP地址 %ls，无法按地址区分，每台都会接受这次更改，未发送!请逐台连接，分别设置各自的地址。";
inline constexpr const wchar_t* refused_circle =
    L"计划中的打印机地址互相交换（%ls），而子网内没有空闲地址可以周转，未发送!";

// The system would not send the request (is the link up?).
inline constexpr const wchar_t* write_not_sent = L"无法向打印机：%d（%ls）发送请求!";

// The window's own words beside its templates: the buttons' tooltips, the list's name for
// screen readers, the menu's close item, the list's filter and the one button of every message box.
inline constexpr const wchar_t* search_tip = L"清空列表，在本机所有网络上重新搜索打印机";
inline constexpr const wchar_t* set_printer_tip =
    L"修改所选打印机的ID、IP地址、子网掩码、网关、MAC地址和DHCP（也可双击该行）";
inline constexpr const wchar_t* change_password_tip = L"修改所选打印机的密码";
inline constexpr const wchar_t* printer_list_name = L"打印机列表";
inline constexpr const wchar_t* close_item = L"关闭";

// The filter under the list (Ctrl+F): the field's name and tooltip, the count's name, and the
// count itself: %d rows shown, %d printers listed.
inline constexpr const wchar_t* filter_name = L"筛选打印机";
inline constexpr const wchar_t* filter_tip = L"只显示打印机ID、IP地址或MAC地址含有这段文字的打印机（Esc 关闭）";
inline constexpr const wchar_t* filter_count_name = L"筛选结果";
inline constexpr const wchar_t* filter_count = L"显示 %d / 共 %d";
inline constexpr const wchar_t* ok_button = L"确定";

// The window's menu beyond "关于": sorting from the keyboard (the column titles follow) and
// exporting the list as a plan that changes nothing.
inline constexpr const wchar_t* sort_menu = L"排序(&S)";
inline constexpr const wchar_t* export_item = L"导出为CSV(&E)...";
inline constexpr const wchar_t* export_title = L"导出打印机列表";
inline constexpr const wchar_t* export_filter = L"CSV 文件 (*.csv)";
inline constexpr const wchar_t* export_file_name = L"打印机.csv";

// %ls the file, then why it could not be written.
inline constexpr const wchar_t* export_failed = L"无法保存文件 %ls：\r\n%ls";

// The About box's last line: whether writes go in frames to each printer's own MAC address
// (%ls the interfaces), or why not and how to turn it on (%ls the program's file).
inline constexpr const wchar_t* link_on = L"按MAC地址写入：已开启（%ls），每次写入只发给那一台打印机";
inline constexpr const wchar_t* link_off_no_capability =
    L"按MAC地址写入：未开启，写入只按IP地址发送。程序没有 CAP_NET_RAW 权限；以 root 运行 setcap cap_net_raw+p %ls "
    L"即可开启";
inline constexpr const wchar_t* link_off_could_not_drop =
    L"按MAC地址写入：未开启，写入只按IP地址发送。程序无法放弃其权限";
inline constexpr const wchar_t* link_off_no_interface =
    L"按MAC地址写入：未开启，写入只按IP地址发送。没有可打开的带IPv4地址的网络接口";

// The batch dialog (the window's menu, Ctrl+B): one change for several printers, consecutive
// addresses and IDs, a preview, and how each printer's change ended.
inline constexpr const wchar_t* batch_item = L"批量设置(&B)...";
inline constexpr const wchar_t* batch_title = L"批量设置";
inline constexpr const wchar_t* batch_start_ip = L"起始IP地址(&I):";
inline constexpr const wchar_t* batch_mask = L"子网掩码(&M):";
inline constexpr const wchar_t* batch_gateway = L"网关(&G):";
inline constexpr const wchar_t* batch_dhcp = L"DHCP(&D)";
inline constexpr const wchar_t* batch_start_id = L"起始ID(&N):";
inline constexpr const wchar_t* batch_password = L"密码(&P):";
inline constexpr const wchar_t* batch_start_ip_hint = L"DHCP开启时留空：各打印机保留原IP地址";
inline constexpr const wchar_t* batch_start_id_hint = L"留空：各打印机保留原ID";
inline constexpr const wchar_t* batch_preview = L"更改预览(&V):";
inline constexpr const wchar_t* batch_progress = L"进度";
inline constexpr const wchar_t* batch_state_name = L"状态";
inline constexpr const wchar_t* batch_apply = L"应用(&A)";
inline constexpr const wchar_t* batch_cancel = L"取消";
inline constexpr const wchar_t* batch_close = L"关闭";

// The preview's columns.
inline constexpr const wchar_t* batch_column_id = L"打印机ID";
inline constexpr const wchar_t* batch_column_ip = L"IP地址";
inline constexpr const wchar_t* batch_column_mask = L"子网掩码";
inline constexpr const wchar_t* batch_column_gateway = L"网关";
inline constexpr const wchar_t* batch_column_dhcp = L"DHCP";
inline constexpr const wchar_t* batch_column_state = L"结果";
inline constexpr const wchar_t* batch_on = L"开";
inline constexpr const wchar_t* batch_off = L"关";

inline constexpr const wchar_t* batch_has_conflicts = L"计划中的IP地址或ID与其他打印机冲突，请修改起始IP地址或起始ID!";
inline constexpr const wchar_t* batch_has_held = L"计划中的IP地址已被其他设备占用，请修改起始IP地址!";
inline constexpr const wchar_t* batch_nothing_to_change = L"所选的打印机已经是这些设置，无需更改!";

// A planned address that answered an ARP probe from a device that is no listed printer: %ls its MAC.
inline constexpr const wchar_t* batch_held = L"IP地址已被其他设备（MAC %ls）占用";

// Each row's state, before, during and after the run.
inline constexpr const wchar_t* batch_will_change = L"将更改";
inline constexpr const wchar_t* batch_unchanged = L"无需更改";
inline constexpr const wchar_t* batch_ip_conflict = L"IP地址冲突";
inline constexpr const wchar_t* batch_id_conflict = L"ID冲突";
inline constexpr const wchar_t* batch_waiting = L"等待发送";
inline constexpr const wchar_t* batch_sent = L"已发送";
inline constexpr const wchar_t* batch_changed = L"已更改";
inline constexpr const wchar_t* batch_not_answered = L"没有回应";
inline constexpr const wchar_t* batch_not_sent = L"未发送";
inline constexpr const wchar_t* batch_not_verified = L"已确认，但搜索未见新设置";

// While the requests already sent settle after a cancel, and once every row has ended:
// %d changed, not verified, refused, not answered, not sent.
inline constexpr const wchar_t* batch_cancelling = L"已取消：正在等待已发送的请求…";
inline constexpr const wchar_t* batch_summary = L"已更改 %d，未核实 %d，被拒绝 %d，没有回应 %d，未发送 %d";

// The change history (the window's menu, Ctrl+H): its window, table, filter and undo, and why an
// entry cannot be undone. A reason's details (addresses, what differs) follow on a new line.
inline constexpr const wchar_t* history_item = L"更改历史(&H)...";
inline constexpr const wchar_t* history_title = L"更改历史";
inline constexpr const wchar_t* history_table_name = L"更改记录";
inline constexpr const wchar_t* history_filter_label = L"打印机(&P):";
inline constexpr const wchar_t* history_filter_name = L"按打印机ID、IP地址或MAC地址筛选";
inline constexpr const wchar_t* history_undo = L"撤销(&U)";
inline constexpr const wchar_t* history_undo_name = L"撤销所选更改";
inline constexpr const wchar_t* history_columns[] = {L"序号", L"时间", L"操作者", L"程序", L"打印机", L"更改", L"结果"};
inline constexpr const wchar_t* history_password_change = L"密码";

// The history's second tab: what the site's watch (vornel-cli watch) saw, newest first: its
// tabs, the events' table and its columns, and each event's kind in watch_kind's order.
inline constexpr const wchar_t* history_changes_tab = L"更改(&C)";
inline constexpr const wchar_t* history_events_tab = L"监视事件(&E)";
inline constexpr const wchar_t* history_events_name = L"监视到的事件";
inline constexpr const wchar_t* history_event_columns[] = {L"时间", L"事件", L"打印机", L"详情"};
inline constexpr const wchar_t* history_event_kinds[] = {L"出现",     L"设置改变", L"消失",
                                                         L"重新出现", L"冲突开始", L"冲突结束"};

// The outcomes in journal_outcome's order, and "undoes entry N".
inline constexpr const wchar_t* history_outcomes[] = {L"未知", L"已确认", L"已验证", L"被拒绝", L"无回应", L"发送失败"};
inline constexpr const wchar_t* history_undoes = L"（撤销 %lld）";
inline constexpr const wchar_t* history_journal_off = L"更改记录已关闭（VORNEL_JOURNAL=off），没有历史可显示。";
inline constexpr const wchar_t* history_journal_unusable = L"无法读取更改记录：";
inline constexpr const wchar_t* undo_password_prompt = L"打印机当前的密码:";
inline constexpr const wchar_t* undo_nothing_selected = L"没有选择要撤销的更改!";

inline constexpr const wchar_t* undo_no_change = L"这次更改没有改变任何设置，无需撤销!";

}  // namespace window_texts

}  // namespace vornel::ui
