// password_dialog: the password dialog. The user types the current password and the new
// one twice; after the checks the password-change request goes to the printer, which
// itself checks the current password. The main dialog runs it on the selected row's record.
#pragma once

#include <string>

#include "registry/device_info.h"
#include "ui/printer_passwords.h"
#include "ui/template_dialog.h"
#include "ui/namespace.h"

namespace vornel::ui {

class password_dialog : public template_dialog {
public:
    // `passwords`: the one kept for the printer goes, and the new one is kept once the printer
    // confirms it.
    password_dialog(const device_info* device, printer_passwords& passwords, QWidget* parent);
    ~password_dialog() override;  // wipes the typed passwords

    std::wstring old_password;
    std::wstring new_password;
    std::wstring confirm_password;
    const device_info* device;  // owned by the registry
    printer_passwords& passwords;

    // The three fields from the controls.
    void read_fields();

protected:
    bool prepare() override;
    void accept() override { on_ok_clicked(); }
    void on_ok_clicked();
};

}  // namespace vornel::ui
