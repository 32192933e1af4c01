// CVornelDlg: the main window. Lists the printers the registry reports, one row per record
// (ID, IP address, MAC address), starts a search, opens the parameter and password dialogs
// on the selected row, and shows the printers' refusals. The registry's one listener.
#pragma once

#include <cstdint>

#include "controls/list_ctrl_cl.h"
#include "registry/device_manager_event.h"
#include "platform/dialog.h"

class CVornelDlg : public CDialogEx, public device_manager_event {
public:
    CVornelDlg();

    void on_device_found(device_info* device) override;
    void on_device_update(device_info* device, update_kind kind, std::uint8_t status) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon();
    void OnDestroy();
    void OnSearchClicked();
    void OnSetPrinterClicked();
    void OnChangePasswordClicked();
    void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult);

    HICON m_icon;
    CListCtrlCl m_printerList;

    DECLARE_MESSAGE_MAP()

private:
    // The record of the selected row with the lowest index, or null after telling the user.
    device_info* selected_record();
    // Cells 1 and 2 of `row` from the record.
    void show_addresses(int row, const device_info& device);
};
