// The password dialog.
#include "ui/password_dialog.h"

#include <chrono>
#include <memory>

#include "l10n/translations.h"
#include "protocol/secrets.h"
#include "provisioning/entry_checks.h"
#include "res/resource.h"
#include "ui/message_box.h"
#include "ui/change_runner.h"
#include "ui/namespace.h"

namespace vornel::ui {

// Collects the current password and the new one twice, checks them, and passes the change to
// start_from as a change_run. The callback leaves the new password waiting in the shared store and
// closes the dialog. The record and that store must outlive it.
password_dialog::password_dialog(const device_info* record, printer_passwords& kept, QWidget* parent)
    : template_dialog(IDD_MODIFY_PSWD_DLG, parent), device(record), passwords(kept) {}

password_dialog::~password_dialog() {
    for (std::wstring* password : {&old_password, &new_password, &confirm_password}) wipe(*password);
}

// Fills in no field, not even with the password kept for this printer: the user types all three.
bool password_dialog::prepare() {
    protect_secrets();
    return true;
}

void password_dialog::read_fields() {
    const std::pair<int, std::wstring*> fields[] = {
        {IDC_PASSWORD, &old_password}, {IDC_NEW_PASSWORD, &new_password}, {IDC_CONFIRM_PASSWORD, &confirm_password}};
    // Each member is wiped before it is refilled, so a second try after a refused entry doesn't
    // leave the earlier one in memory.
    for (const auto& [id, field] : fields) {
        wipe(*field);
        *field = text_of(id);
    }
}

void password_dialog::on_ok_clicked() {
    read_fields();
    if (const auto problem = password_entry_error(old_password, new_password, confirm_password)) {
        show_message_box(this, message_text(problem->message.c_str()), box_icon::exclamation);
        return;
    }
    change_runner& writes = change_runner::instance();
    auto run = std::make_unique<change_run>(change_runner::listed_row(*device), old_password, new_password,
                                            writes.run_options(false, true), std::chrono::steady_clock::now());
    start_from(*this, std::move(run), [this] {
        // From here the store's `of` gives an empty password for this printer until `confirmed`
        // moves the new one in.
        passwords.expect(device, new_password);  // the printer's answer tells when it has it
        // The unqualified accept would run on_ok_clicked again.
        QDialog::accept();
    });
}

}  // namespace vornel::ui
