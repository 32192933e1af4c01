// parameter_dialog: the parameter dialog. Shows one printer's ID, addresses, MAC address and DHCP
// switch, checks what the user typed, and sends a set-parameters request when something
// differs from the record. The main dialog runs it on the selected row's record.
#pragma once

#include <cstdint>
#include <string>

#include "registry/device_info.h"
#include "ui/printer_passwords.h"
#include "ui/template_dialog.h"
#include "ui/namespace.h"

namespace vornel::ui {

class parameter_dialog : public template_dialog {
public:
    // `passwords`: the one kept for the printer is shown, and the typed one kept once it was sent.
    parameter_dialog(const device_info* device, printer_passwords& passwords, QWidget* parent);
    ~parameter_dialog() override;  // wipes the typed password

    std::uint32_t new_id = 0;
    std::wstring ip_text;
    std::wstring mask_text;
    std::wstring gateway_text;
    std::wstring mac_text;
    std::wstring password_text;
    const device_info* device;  // owned by the registry
    printer_passwords& passwords;
    int use_dhcp = 0;

    // The fields into the controls.
    void show_fields();
    // The fields from the controls; false when one could not be read, after telling the user.
    bool read_fields();

protected:
    bool prepare() override;
    // OK: the checks, then the request; the dialog stays open while an entry is refused.
    void accept() override { on_ok_clicked(); }
    void on_ok_clicked();
};

}  // namespace vornel::ui
