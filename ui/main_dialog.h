// main_dialog: the main window. Lists the printers the registry reports, one row per record
// (ID, IP address, MAC address), starts a search, opens the parameter and password dialogs
// on the selected row, and tells the user how each change ended. The registry's one listener.
// Ctrl+F opens a filter under the list; Escape closes it before it ends the program. The
// window's menu also sorts by a column (Ctrl+1, 2, 3, for the keyboard) and exports the list.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "controls/printer_list_view.h"
#include "registry/registry_listener.h"
#include "ui/printer_passwords.h"
#include "ui/template_dialog.h"
#include "ui/namespace.h"

namespace vornel::provisioning {
class change_run;
}

namespace vornel::ui {

class history_dialog;
class printer_filter_bar;

class main_dialog : public template_dialog, public registry_listener {
public:
    explicit main_dialog(QWidget* parent = nullptr);
    ~main_dialog() override;

    void on_device_found(device_info* device) override;
    void on_device_update(device_info* device, update_kind kind) override;

    void on_search_clicked();
    void on_set_printer_clicked();
    void on_change_password_clicked();
    void on_about_clicked();
    // Asks where, then writes the rows shown as a CSV plan that changes nothing.
    void on_export_clicked();
    // Writes the rows shown, in the list's order, as CSV to `path`; why it could not, if not.
    std::optional<QString> export_list(const QString& path) const;
    // The batch dialog on the selected printers, in the list's order (the menu's "批量设置...", Ctrl+B).
    void on_batch_clicked();
    // The change history (menu, Ctrl+H), on the selected printer's entries if one is selected.
    void on_history_clicked();

    printer_list_view* m_printer_list;
    printer_filter_bar* m_filter_bar;
    // The passwords typed for the listed printers, for the next dialog on each.
    printer_passwords m_passwords;

protected:
    bool prepare() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void add_workbench_items();
    // The record of the selected row with the lowest index, or null after telling the user.
    const device_info* selected_record();
    // A change the printer refused, did not confirm, or that could not be sent.
    void show_outcome(const change_run& run);

    history_dialog* m_history = nullptr;  // while it is open: refreshed as writes settle
};

}  // namespace vornel::ui
