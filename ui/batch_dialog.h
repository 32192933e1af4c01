// batch_dialog: one change for several printers at once, with a preview and each printer's outcome.
#pragma once

#include <QDialog>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "provisioning/batch_plan.h"
#include "provisioning/outcome.h"
#include "ui/namespace.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
namespace vornel::link {
class address_check;
}
namespace vornel::provisioning {
class change_run;
struct run_problem;
}  // namespace vornel::provisioning

namespace vornel::ui {

// The main dialog opens it modally on the selected printers ("批量设置..." in its menu). It owns
// the typed settings and their plan (shown before → after as the user types), and starts the run
// that sends the plan through the window's writes and verifies it with a search, as `apply`
// does; each printer's outcome is shown in its row, never in a box. While the run lasts, Cancel
// and Escape stop what is not sent yet instead of closing. The records must stay listed while it
// is open.
class batch_dialog : public QDialog {
public:
    // `listed`: every printer the registry lists; `selected`: indices into it, in the list's order.
    batch_dialog(std::vector<const device_info*> listed, std::vector<std::size_t> selected, QWidget* parent);
    ~batch_dialog() override;

    QLineEdit* m_start_ip;
    QLineEdit* m_mask;
    QLineEdit* m_gateway;
    QCheckBox* m_dhcp;
    QLineEdit* m_start_id;
    QLineEdit* m_password;
    QTableWidget* m_preview;
    QProgressBar* m_progress;
    QLabel* m_note;  // the entries' problem, the conflicts, or how the run went
    QPushButton* m_apply;
    QPushButton* m_cancel;

    void reject() override;

private:
    batch_settings settings() const;
    void refresh_plan();
    void apply();
    void settled(std::size_t row, const row_outcome& outcome);
    // Rows handed out to be sent since the last call show so; the run hands them out in order.
    void show_sent();
    void show_state(std::size_t row);
    void set_cell(std::size_t row, int column, const QString& text);
    void show_note(const QString& text);
    // Asks the link who holds the planned addresses not asked about yet, a moment after the
    // user stops typing; the rows show the answers as they come.
    void check_planned_addresses();
    // The device holding the row's planned address that is no listed printer, once the link said.
    std::optional<mac_bytes> held_by(const batch_row& row) const;
    bool any_held() const;
    void finish(const change_run& ended);
    void lock_entries(bool locked);
    void not_started(const run_problem& problem);

    std::vector<const device_info*> listed;
    std::vector<std::size_t> selected;
    batch_plan plan;
    const change_run* run = nullptr;  // the window's writes own it while it lasts
    bool started = false, cancelled = false;
    std::vector<std::optional<row_outcome>> outcomes;  // by row, once known
    std::size_t sent_shown = 0;                        // rows before it show they went out
    QTimer* check_delay;
    std::unique_ptr<address_check> checking;
    // Planned addresses the link was asked about: the device holding each, if any.
    std::map<ipv4_bytes, std::optional<mac_bytes>> checked;
};

}  // namespace vornel::ui
