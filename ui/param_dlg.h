// param_dlg: the parameter dialog. Shows one printer's ID, addresses, MAC address and DHCP
// switch, checks what the user typed, and sends a set-parameters request when something
// differs from the record. The main dialog runs it on the selected row's record.
#pragma once

#include <cstdint>
#include <string>

#include "registry/device_info.h"
#include "platform/dialog.h"

class param_dlg : public CDialogEx {
public:
    explicit param_dlg(device_info* device);
    ~param_dlg() override;  // wipes the typed password

    UINT new_id = 0;
    std::wstring ip_text;
    std::wstring mask_text;
    std::wstring gateway_text;
    std::wstring mac_text;
    std::wstring password_text;
    device_info* device;  // owned by the registry
    int use_dhcp = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void on_ok_clicked();
    void on_edit_changed();

    DECLARE_MESSAGE_MAP()
};
