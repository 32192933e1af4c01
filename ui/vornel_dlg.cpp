// The main dialog: rows follow the registry's reports; buttons act on the selected row.
#include "ui/vornel_dlg.h"

#include <cwchar>
#include <string>

#include "registry/device_manager.h"
#include "provisioning/entry_checks.h"
#include "provisioning/messages.h"
#include "protocol/text_forms.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/win_app.h"
#include "res/resource.h"
#include "ui/about_dlg.h"
#include "ui/modify_pswd_dlg.h"
#include "ui/param_dlg.h"
#include "ui/window_journal.h"

namespace {

std::wstring id_text(const device_info& device) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%d", device.id);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CVornelDlg, CDialogEx)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_SEARCH, &CVornelDlg::OnSearchClicked)
    ON_BN_CLICKED(IDC_SET_PRINTER, &CVornelDlg::OnSetPrinterClicked)
    ON_BN_CLICKED(IDC_CHANGE_PASSWORD, &CVornelDlg::OnChangePasswordClicked)
    ON_NOTIFY(NM_DBLCLK, IDC_PRINTER_LIST, &CVornelDlg::OnListDoubleClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_PRINTER_LIST, &CVornelDlg::OnListItemChanged)
END_MESSAGE_MAP()

CVornelDlg::CVornelDlg() : CDialogEx(IDD_VORNEL_DIALOG), m_icon(AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr) {}

void CVornelDlg::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PRINTER_LIST, m_printerList);
}

BOOL CVornelDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    if (CMenu* system_menu = GetSystemMenu(FALSE)) {
        std::wstring about;
        if (LoadStringW(IDS_ABOUTBOX, about) && !about.empty()) {
            system_menu->AppendMenu(MF_SEPARATOR);
            system_menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about.c_str());
        }
    }
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
    CenterWindow();
    ShowWindow(SW_SHOW);
    device_manager::instance().add_listener(this);
    m_printerList.InsertCenteredColumn(0, L"打印机ID", 100);
    m_printerList.InsertCenteredColumn(1, L"IP地址", 150);
    m_printerList.InsertCenteredColumn(2, L"MAC地址", 200);
    m_printerList.SetRowHeight(20);
    return TRUE;
}

void CVornelDlg::on_device_found(device_info* device) {
    const int row = m_printerList.InsertItem(m_printerList.GetItemCount(), id_text(*device).c_str());
    show_addresses(row, *device);
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    item.lParam = reinterpret_cast<LPARAM>(device);
    m_printerList.SetItem(&item);
}

void CVornelDlg::on_device_update(device_info* device, update_kind, std::uint8_t status) {
    window_journal::instance().answered(*device, status);
    if (status != 0) {
        MessageBox(status_message(status, device->id).c_str(), nullptr, MB_OK);
        return;
    }
    for (int row = 0; row < m_printerList.GetItemCount(); ++row) {
        if (m_printerList.GetItemData(row) != reinterpret_cast<ULONG_PTR>(device)) continue;
        m_printerList.SetItemText(row, 0, id_text(*device).c_str());
        show_addresses(row, *device);
        return;
    }
}

void CVornelDlg::show_addresses(int row, const device_info& device) {
    m_printerList.SetItemText(row, 1, ip_to_text(device.ip.data()).c_str());
    m_printerList.SetItemText(row, 2, mac_to_text(device.mac.data()).c_str());
}

void CVornelDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    } else {
        CDialogEx::OnSysCommand(nID, lParam);
    }
}

// Only a minimised window shows the icon in its client area.
void CVornelDlg::OnPaint() {
    if (!IsIconic()) {
        CDialogEx::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int icon_width = GetSystemMetrics(SM_CXICON);
    const int icon_height = GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);
    const int x = static_cast<int>(rect.right - rect.left - icon_width + 1) / 2;
    const int y = static_cast<int>(rect.bottom - rect.top - icon_height + 1) / 2;
    dc.DrawIcon(x, y, m_icon);
}

HICON CVornelDlg::OnQueryDragIcon() { return m_icon; }

void CVornelDlg::OnDestroy() {
    CDialogEx::OnDestroy();
    device_manager::instance().remove_listener(this);
}

// Rows go before the records they point to.
void CVornelDlg::OnSearchClicked() {
    m_printerList.DeleteAllItems();
    window_journal::instance().forget_records();
    device_manager::instance().clear();
    device_manager::instance().search();
}

device_info* CVornelDlg::selected_record() {
    const int row = m_printerList.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        MessageBox(messages::no_printer_selected, nullptr, MB_OK);
        return nullptr;
    }
    return reinterpret_cast<device_info*>(m_printerList.GetItemData(row));
}

void CVornelDlg::OnSetPrinterClicked() {
    device_info* device = selected_record();
    if (!device) return;
    param_dlg dialog(device);
    dialog.DoModal();
}

void CVornelDlg::OnChangePasswordClicked() {
    device_info* device = selected_record();
    if (!device) return;
    modify_pswd_dlg dialog(device);
    dialog.DoModal();
}

void CVornelDlg::OnListDoubleClick(NMHDR*, LRESULT* pResult) {
    OnSetPrinterClicked();
    *pResult = 0;
}

void CVornelDlg::OnListItemChanged(NMHDR*, LRESULT* pResult) { *pResult = 0; }
