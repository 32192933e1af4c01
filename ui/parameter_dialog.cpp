// The parameter dialog: filled from the record, checked in order of precedence, sent only
// when something changed.
#include "ui/parameter_dialog.h"

#include <chrono>
#include <memory>

#include "l10n/translations.h"
#include "protocol/secrets.h"
#include "protocol/text_forms.h"
#include "provisioning/entry_checks.h"
#include "res/resource.h"
#include "ui/message_box.h"
#include "ui/change_runner.h"
#include "ui/namespace.h"

namespace vornel::ui {

// Edits one printer's parameters in members that stand between the record and the controls.
// prepare fills them and show_fields displays them; on OK read_fields brings them back to be
// checked and compared with the record. A changed entry becomes a one-row change_run passed to
// start_from, and an unchanged one closes the dialog at once. The record and the password store
// are only referred to, so both must outlive the dialog.
parameter_dialog::parameter_dialog(const device_info* record, printer_passwords& kept, QWidget* parent)
    : template_dialog(IDD_PARAM_DLG, parent), device(record), passwords(kept) {}

parameter_dialog::~parameter_dialog() { wipe(password_text); }

void parameter_dialog::show_fields() {
    set_text(IDC_PRINTER_ID, std::to_wstring(new_id));
    set_text(IDC_IP, ip_text);
    set_text(IDC_MASK, mask_text);
    set_text(IDC_GATEWAY, gateway_text);
    set_text(IDC_MAC, mac_text);
    set_text(IDC_PASSWORD, password_text);
    set_check_state(IDC_DHCP, use_dhcp);
}

bool parameter_dialog::read_fields() {
    // Read first because it alone can fail: a bad number then leaves all the members as they were.
    const auto id = number_of(IDC_PRINTER_ID);
    if (!id) return false;
    new_id = *id;
    ip_text = text_of(IDC_IP);
    mask_text = text_of(IDC_MASK);
    gateway_text = text_of(IDC_GATEWAY);
    mac_text = text_of(IDC_MAC);
    // Wiped before the assignment, which may move the string to new storage and leave the old
    // characters behind.
    wipe(password_text);
    password_text = text_of(IDC_PASSWORD);
    use_dhcp = check_state(IDC_DHCP);
    return true;
}

bool parameter_dialog::prepare() {
    protect_secrets();
    ip_text = ip_to_text(device->ip.data());
    mask_text = ip_to_text(device->mask.data());
    gateway_text = ip_to_text(device->gateway.data());
    mac_text = mac_to_text(device->mac.data());
    // A copy, so typing changes nothing in the store until the callback in on_ok_clicked writes it
    // back.
    password_text = passwords.of(device);
    // An ID of -1 shows as 4294967295.
    new_id = static_cast<std::uint32_t>(device->id);  // shown unsigned: a negative ID reads 2147483648 or more
    use_dhcp = device->dhcp;
    show_fields();
    return true;
}

void parameter_dialog::on_ok_clicked() {
    if (!read_fields()) return;
    const param_entry entry{new_id, ip_text, mask_text, gateway_text, mac_text, password_text, use_dhcp};
    if (const auto problem = param_entry_error(entry)) {
        show_message_box(this, message_text(problem->message.c_str()), box_icon::exclamation);
        return;
    }
    if (params_changed(entry, *device)) {
        change_runner& writes = change_runner::instance();
        std::vector<change_row> rows{change_runner::listed_row(*device, settings_of(entry))};
        auto run = std::make_unique<change_run>(std::move(rows), entry.password_text, writes.run_options(false, true),
                                                std::chrono::steady_clock::now());
        // The dialog isn't closed here: that is left to the callback, which also replaces the kept
        // password, so neither happens unless start_from calls it.
        start_from(*this, std::move(run), [this] {
            std::wstring& kept = passwords.of(device);  // for the next time the dialog opens on it
            wipe(kept);
            kept = password_text;
            QDialog::accept();
        });
        return;
    }
    // Named with its class because this dialog's own accept calls on_ok_clicked and would come
    // straight back here.
    QDialog::accept();
}

}  // namespace vornel::ui
