// history_dialog: the window's change history and its undo of one entry.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

#include "journal/journal_entry.h"
#include "ui/journal_thread.h"
#include "ui/namespace.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace vornel::ui {

// The journal the window records in, newest first, filtered by a printer's ID, IP or MAC text,
// with "撤销" sending the selected entry's before-values back through the engine's undo check and
// the window's writes; in a second tab the events the site's watch kept in that journal, newest
// first, under the same filter. Opened modally by the main dialog (its menu, Ctrl+H), which
// refreshes it when a write settles; outcomes are the main dialog's boxes. Resizable; its size is
// remembered.
class history_dialog : public QDialog {
public:
    // `printer`: the printer selected in the main list, whose MAC address fills the filter; may be null.
    history_dialog(const device_info* printer, QWidget* parent);

    // Reads the journal again, from its thread, keeping the filter and the selected entry: the
    // table shows what was read once it comes.
    void refresh();

    QLineEdit& filter() const { return *m_filter; }
    QTabWidget& tabs() const { return *m_tabs; }
    QTableWidget& table() const { return *m_table; }
    QTableWidget& events() const { return *m_events; }
    QPushButton& undo_button() const { return *m_undo; }
    QLabel& status() const { return *m_status; }

    // Remembers the size for the next opening.
    void done(int result) override;

private:
    void show_read(const journal_thread::read& read);
    void show_entries();
    void show_events();
    // Undo is for a change: only on the changes' tab, once they are read.
    void enable_undo();
    void undo_selected();
    // The entry of the selected row, or null.
    const journal_entry* selected_entry() const;

    QLineEdit* m_filter;
    QTabWidget* m_tabs;
    QTableWidget* m_table;
    QTableWidget* m_events;
    QPushButton* m_undo;
    QLabel* m_status;
    bool m_read = false;                      // the journal's entries came
    std::vector<journal_entry> m_entries;     // newest first
    std::vector<watch_event> m_watch_events;  // oldest first, as kept
};

}  // namespace vornel::ui
