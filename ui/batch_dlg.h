// batch_dlg: one change for several printers at once, with a preview and each printer's outcome.
#pragma once

#include <QDialog>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "provisioning/batch_plan.h"
#include "provisioning/batch_run.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
struct write_outcome;

// The main dialog opens it modally on the selected printers ("批量设置..." in its menu). It owns
// the typed settings, their plan (shown before → after as the user types) and the run that sends
// the plan through the window's writes, a few at a time; each printer's outcome is shown in its
// row, never in a box. While the run lasts, Cancel and Escape stop what is not sent yet instead
// of closing. The records must stay listed while it is open.
class batch_dlg : public QDialog {
public:
    // `listed`: every printer the registry lists; `selected`: indices into it, in the list's order.
    batch_dlg(std::vector<const device_info*> listed, std::vector<std::size_t> selected, QWidget* parent);
    ~batch_dlg() override;

    QLineEdit* m_startIp;
    QLineEdit* m_mask;
    QLineEdit* m_gateway;
    QCheckBox* m_dhcp;
    QLineEdit* m_startId;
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
    void send_next();
    void settled(std::size_t row, const write_outcome& outcome);
    void show_state(std::size_t row);
    void finish();

    std::vector<const device_info*> listed;
    std::vector<std::size_t> selected;
    batch_plan plan;
    std::optional<batch_run> run;
    std::wstring password;  // the one the run sends with; wiped when it ends
};
