// param_dlg: the parameter dialog. Shows one printer's ID, addresses, MAC address and DHCP
// switch, checks what the user typed, and sends a set-parameters request when something
// differs from the record. The main dialog runs it on the selected row's record.
#pragma once

#include <cstdint>
#include <string>

#include "registry/device_info.h"
#include "ui/template_dialog.h"

class param_dlg : public template_dialog {
public:
    param_dlg(device_info* device, QWidget* parent);
    ~param_dlg() override;  // wipes the typed password

    std::uint32_t new_id = 0;
    std::wstring ip_text;
    std::wstring mask_text;
    std::wstring gateway_text;
    std::wstring mac_text;
    std::wstring password_text;
    device_info* device;  // owned by the registry
    int use_dhcp = 0;

    // The fields into the controls (false) or from them (true); false when a field could not
    // be read, after telling the user.
    bool UpdateData(bool save);

protected:
    bool OnInitDialog() override;
    // OK: the checks, then the request; the dialog stays open while an entry is refused.
    void accept() override { on_ok_clicked(); }
    void on_ok_clicked();
};
