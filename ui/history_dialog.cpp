// The history dialog: the journal as a table, a printer filter and undo; the watch's events beside.
#include "ui/history_dialog.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>

#include "protocol/secrets.h"
#include "protocol/text_forms.h"
#include "l10n/translations.h"
#include "provisioning/record_text.h"
#include "provisioning/undo_check.h"
#include "registry/printer_registry.h"
#include "ui/message_box.h"
#include "ui/change_runner.h"
#include "ui/namespace.h"
#include "ui/window_texts.h"

namespace vornel::ui {

namespace {

// The columns of window_texts::history_columns that are more than text.
constexpr int time_column = 1;
constexpr int change_column = 5;
constexpr int outcome_column = 6;
// And of history_event_columns.
constexpr int event_time_column = 0;
constexpr int event_detail_column = 3;
// show_events indexes these texts by the kind's number, so a kind added without a text stops the
// build instead of reading past the array.
static_assert(std::size(window_texts::history_event_kinds) == watch_kinds.size());

const QSize default_size(860, 400);
const QString size_key = QStringLiteral("history/size");

// What the window remembers between runs, in $XDG_CONFIG_HOME/vornel/vornel.conf whatever name
// the program was started under.
QSettings remembered() { return QSettings(QStringLiteral("vornel"), QStringLiteral("vornel")); }

// The journal's UTC stamp in the user's time zone and the locale's form; the stamp itself if it
// is none.
QString local_time_text(const std::string& utc, QLocale::FormatType form) {
    // Qt::ISODate takes a trailing Z as UTC, so toLocalTime really shifts the time: a stamp ending
    // in T10:00:00Z reads 12:00 in a zone two hours ahead.
    const QDateTime time = QDateTime::fromString(QString::fromStdString(utc), Qt::ISODate);
    return time.isValid() ? QLocale().toString(time.toLocalTime(), form) : QString::fromStdString(utc);
}
QString local_time_text(wall_time at, QLocale::FormatType form) {
    // The count goes in as seconds, so wall_time has to tick in whole seconds; a finer tick would
    // put every event far in the future.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(at.time_since_epoch().count(), QTimeZone::utc());
    return QLocale().toString(time.toLocalTime(), form);
}

QString printer_text(const device_info& d) {
    return QString::fromStdString(mac_text(d.mac) + ", " + std::to_string(d.id) + ", " + ip_text(d.ip));
}

QString outcome_text(const journal_entry& e) {
    // The outcome's number picks its text, so the texts must stand in the order of the
    // enumerators.
    QString shown = message_text(window_texts::history_outcomes[static_cast<int>(e.outcome)]);
    // An undo_of of zero means the entry undoes nothing, and no suffix is added.
    if (e.undo_of) shown += formatted_message(window_texts::history_undoes, static_cast<long long>(e.undo_of));
    return shown;
}

// A printer event's printer as it answers now (or last did); the printers sharing a value.
QString event_printer_text(const watch_event& e) {
    // Outside a conflict an event must carry at least one of its two records: before is
    // dereferenced whenever after is empty.
    if (!of_conflict(e.kind)) return printer_text(e.after ? *e.after : *e.before);
    QStringList sharing;
    for (const mac_bytes& mac : e.printers) sharing << QString::fromStdString(mac_text(mac));
    return sharing.join(QStringLiteral(", "));
}

// What changed ("id 1 -> 41", also for a printer back with other settings), or the shared value.
QString event_detail_text(const watch_event& e) {
    if (of_conflict(e.kind)) return QString::fromStdString(e.field + " " + e.value);
    // An event with only one record has nothing to compare; its detail stays empty and show_events
    // gives that cell no tooltip.
    if (e.before && e.after) return QString::fromStdString(differences(*e.before, *e.after));
    return {};
}

void add_printer_fields(std::vector<std::string>& fields, const device_info& d) {
    fields.insert(fields.end(), {std::to_string(d.id), ip_text(d.ip), mac_text(d.mac)});
}

// Each field is tested on its own, never the joined cell text. A filter of "41" finds the IDs 41
// and 141 and also an address containing 41, but "41, 10" copied out of the printer column finds
// nothing.
bool any_contains(const std::vector<std::string>& fields, const QString& filter) {
    return std::any_of(fields.begin(), fields.end(), [&filter](const std::string& field) {
        return QString::fromStdString(field).contains(filter, Qt::CaseInsensitive);
    });
}

// Whether the filter's text is part of the printer's ID, IP or MAC address, before or after.
bool matches(const journal_entry& e, const QString& filter) {
    // The callers trim the text first, so a filter of blanks arrives here empty and keeps every
    // row.
    if (filter.isEmpty()) return true;
    std::vector<std::string> fields;
    for (const device_info* d : {&e.before, &e.asked}) add_printer_fields(fields, *d);
    return any_contains(fields, filter);
}

// The same for an event: its printer before or after, or a conflict's printers or shared value.
bool matches(const watch_event& e, const QString& filter) {
    if (filter.isEmpty()) return true;
    std::vector<std::string> fields;
    // Either record may be absent, so each is tested before its fields are added; a conflict is
    // found through the MAC addresses and the value added below.
    for (const auto* d : {&e.before, &e.after})
        if (*d) add_printer_fields(fields, **d);
    for (const mac_bytes& mac : e.printers) fields.push_back(mac_text(mac));
    if (of_conflict(e.kind)) fields.push_back(e.value);
    return any_contains(fields, filter);
}

// Rows chosen as a whole, read only, each on one line, every column as wide as its widest text
// but `stretched`, which takes the room left and elides what does not fit (its tooltip has it
// whole).
// Every column as wide as its widest text, the stretched one taking what is left.
void size_to_texts(QHeaderView& header, int stretched) {
    // The call without a section sets them all, so it has to come first; the other way round it
    // would take the stretch away again.
    header.setSectionResizeMode(QHeaderView::ResizeToContents);
    header.setSectionResizeMode(stretched, QHeaderView::Stretch);
}

void set_up_table(QTableWidget& table, const QStringList& headings, const QString& name, int stretched) {
    // The columns must exist before size_to_texts sets the mode of one of them by its index.
    table.setColumnCount(static_cast<int>(headings.size()));
    table.setHorizontalHeaderLabels(headings);
    table.setAccessibleName(name);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setTabKeyNavigation(false);  // Tab leaves the table for the buttons
    table.verticalHeader()->hide();
    table.setWordWrap(false);
    size_to_texts(*table.horizontalHeader(), stretched);
}

// While a table is filled, its columns are not sized to their texts for every cell put in (each
// time a pass over the rows, so typing in the filter over a thousand rows took many seconds), but
// once at the end.
class sized_when_filled {
public:
    // Lives for the length of one filling: Fixed from here on, and the normal sizing back when it
    // goes out of scope. The table must outlive it, since only a reference to the header is kept.
    sized_when_filled(QTableWidget& table, int stretched_column)
        : header(*table.horizontalHeader()), stretched(stretched_column) {
        header.setSectionResizeMode(QHeaderView::Fixed);
    }
    // Done in the destructor so that an early return, as in show_entries, restores the sizing too.
    ~sized_when_filled() { size_to_texts(header, stretched); }
    // A copy would restore the sizing when it died, possibly with the original's table still half
    // filled.
    sized_when_filled(const sized_when_filled&) = delete;
    sized_when_filled& operator=(const sized_when_filled&) = delete;

private:
    QHeaderView& header;
    int stretched;
};

// The length is deduced from the array, and set_up_table takes its column count from the resulting
// list, so a heading added to the array adds a column without another change.
template <std::size_t N>
QStringList texts(const wchar_t* const (&chinese)[N]) {
    QStringList shown;
    for (const wchar_t* text : chinese) shown << message_text(text);
    return shown;
}

}  // namespace

// Builds the widgets, connects them and only then asks for the journal. The tables stay empty
// until show_read is called from the event loop. A given printer only fills in the filter with its
// MAC address, which the user can edit or clear; null starts with no filter.
history_dialog::history_dialog(const device_info* printer, QWidget* parent)
    : QDialog(parent),
      m_filter(new QLineEdit(this)),
      m_tabs(new QTabWidget(this)),
      m_table(new QTableWidget(this)),
      m_events(new QTableWidget(this)),
      m_undo(new QPushButton(message_text(window_texts::history_undo), this)),
      m_status(new QLabel(this)) {
    setWindowTitle(message_text(window_texts::history_title));
    auto* label = new QLabel(message_text(window_texts::history_filter_label), this);
    label->setBuddy(m_filter);
    m_filter->setAccessibleName(message_text(window_texts::history_filter_name));
    m_filter->setClearButtonEnabled(true);
    // Set before textChanged is connected, so the tables are not filled for it here; show_read
    // applies the filter later.
    if (printer) m_filter->setText(QString::fromStdString(mac_text(printer->mac)));
    set_up_table(*m_table, texts(window_texts::history_columns), message_text(window_texts::history_table_name),
                 change_column);
    set_up_table(*m_events, texts(window_texts::history_event_columns), message_text(window_texts::history_events_name),
                 event_detail_column);
    m_tabs->addTab(m_table, message_text(window_texts::history_changes_tab));
    m_tabs->addTab(m_events, message_text(window_texts::history_events_tab));
    m_status->setWordWrap(true);
    m_status->hide();
    m_undo->setAccessibleName(message_text(window_texts::history_undo_name));
    m_undo->setEnabled(false);      // until the journal's entries are read
    m_undo->setAutoDefault(false);  // Enter in the filter or the table must not undo
    auto* close = new QPushButton(message_text(window_texts::close_item), this);
    close->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_filter, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_undo);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_status);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    setSizeGripEnabled(true);
    resize(remembered().value(size_key, default_size).toSize());

    // One filter serves both tables, and both are refilled on each change, so the tab in the
    // background is already right when the user turns to it.
    connect(m_filter, &QLineEdit::textChanged, this, &history_dialog::show_entries);
    connect(m_filter, &QLineEdit::textChanged, this, &history_dialog::show_events);
    // Undo acts on the changes table alone, so its button has to follow the tab.
    connect(m_tabs, &QTabWidget::currentChanged, this, &history_dialog::enable_undo);
    connect(m_undo, &QPushButton::clicked, this, &history_dialog::undo_selected);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    refresh();
}

// Close, Escape and the window's close button all end here through reject, so this one place is
// enough to keep the size.
void history_dialog::done(int result) {
    remembered().setValue(size_key, size());
    QDialog::done(result);
}

// Also run again after an undo is accepted. With the journal off nothing is asked for, as
// read_history would never answer.
void history_dialog::refresh() {
    const change_runner& writes = change_runner::instance();
    if (!writes.journalled()) {
        m_status->setText(message_text(window_texts::history_journal_off));
        m_status->show();
        return;
    }
    // The answer comes from the event loop, possibly after the dialog is gone; the QPointer is
    // null by then and the answer is dropped.
    writes.read_history([alive = QPointer<history_dialog>(this)](const journal_thread::read& read) {
        if (alive) alive->show_read(read);
    });
}

// The read holds either the history or, as a string, the reason it failed. A failure empties both
// lists, so no rows of an earlier read stay beside the error text.
void history_dialog::show_read(const journal_thread::read& read) {
    const auto* kept = std::get_if<journal_thread::kept_history>(&read);
    m_read = kept != nullptr;
    m_entries = kept ? kept->entries : std::vector<journal_entry>{};
    m_watch_events = kept ? kept->events : std::vector<watch_event>{};
    if (!kept)
        m_status->setText(message_text(window_texts::history_journal_unusable) +
                          QString::fromStdString(std::get<std::string>(read)));
    m_status->setVisible(!kept);
    enable_undo();
    show_entries();
    show_events();
}

// A history without entries leaves the button enabled; undo_selected then says that nothing is
// selected.
void history_dialog::enable_undo() { m_undo->setEnabled(m_read && m_tabs->currentWidget() == m_table); }

// Refills the changes table for the filter and keeps the selected entry selected if it is still
// shown. With 9, 8 and 7 listed and 7 selected, a filter that keeps 9 and 7 leaves 7 selected; one
// that keeps 9 and 8 selects 9.
void history_dialog::show_entries() {
    // Has to be read before the rows are removed. After a new read the rows are still the old ones
    // while m_entries is already new, so the entry is looked up by its number and survives a
    // refresh.
    const journal_entry* kept = selected_entry();
    const std::int64_t selected = kept ? kept->number : 0;
    const QString filter = m_filter->text().trimmed();
    const sized_when_filled sizing(*m_table, change_column);
    m_table->clearContents();
    // clearContents removes the items but leaves the rows, and the loop appends from row 0.
    m_table->setRowCount(0);
    for (const journal_entry& e : m_entries) {
        if (!matches(e, filter)) continue;
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        const std::string change = e.kind == journal_kind::password ? std::string() : differences(e.before, e.asked);
        // The order must match history_columns and the column constants at the top, which decide
        // the cells that get tooltips.
        const QString cells[] = {QString::number(e.number),
                                 local_time_text(e.time, QLocale::ShortFormat),
                                 QString::fromStdString(e.user + "@" + e.host),
                                 QString::fromStdString(e.program),
                                 printer_text(e.before),
                                 e.kind == journal_kind::password ? message_text(window_texts::history_password_change)
                                                                  : QString::fromStdString(change),
                                 outcome_text(e)};
        for (int column = 0; column < static_cast<int>(std::size(cells)); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // The entry's number ties a row to its entry, since the filter makes row numbers
            // differ from places in m_entries. selected_entry reads it back from column 0.
            item->setData(Qt::UserRole, static_cast<qlonglong>(e.number));
            if (column == time_column) item->setToolTip(local_time_text(e.time, QLocale::LongFormat));
            if (column == change_column) {
                item->setToolTip(cells[column]);
                // This column is the one that elides, so the whole text is also given to screen
                // readers, not just to the mouse.
                item->setData(Qt::AccessibleDescriptionRole, cells[column]);
            }
            if (column == outcome_column && !e.detail.empty()) item->setToolTip(QString::fromStdString(e.detail));
            m_table->setItem(row, column, item);
        }
        if (e.number == selected) m_table->selectRow(row);
    }
    // Done if the earlier entry was selected again or nothing matched; otherwise the first row,
    // the newest match, is selected.
    if (!m_table->selectedItems().isEmpty() || m_table->rowCount() == 0) return;
    m_table->selectRow(0);
}

void history_dialog::show_events() {
    const QString filter = m_filter->text().trimmed();
    // Newest first, as the changes are.
    std::vector<const watch_event*> shown;
    // The events come oldest first, so they are walked backwards. The pointers stay valid because
    // m_watch_events is not changed while the table is filled.
    for (auto e = m_watch_events.rbegin(); e != m_watch_events.rend(); ++e)
        if (matches(*e, filter)) shown.push_back(&*e);
    const sized_when_filled sizing(*m_events, event_detail_column);
    m_events->clearContents();
    // The matches are already counted, so the rows are made at once rather than inserted one by
    // one.
    m_events->setRowCount(static_cast<int>(shown.size()));
    for (int row = 0; row < static_cast<int>(shown.size()); ++row) {
        const watch_event& e = *shown[row];
        const QString cells[] = {local_time_text(e.at, QLocale::ShortFormat),
                                 message_text(window_texts::history_event_kinds[static_cast<int>(e.kind)]),
                                 event_printer_text(e), event_detail_text(e)};
        for (int column = 0; column < static_cast<int>(std::size(cells)); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column == event_time_column) item->setToolTip(local_time_text(e.at, QLocale::LongFormat));
            if (column == event_detail_column && !cells[column].isEmpty()) {
                item->setToolTip(cells[column]);
                item->setData(Qt::AccessibleDescriptionRole, cells[column]);
            }
            m_events->setItem(row, column, item);
        }
    }
}

// The pointer leads into m_entries and is good only until show_read replaces that list. Null when
// no row is selected or the row's number is no longer among the entries.
const journal_entry* history_dialog::selected_entry() const {
    // selectedRows counts only rows selected in full, which SelectRows ensures; with
    // SingleSelection there is at most one.
    const auto rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty()) return nullptr;
    const qlonglong number = m_table->item(rows.front().row(), 0)->data(Qt::UserRole).toLongLong();
    for (const journal_entry& e : m_entries)
        if (e.number == number) return &e;
    return nullptr;
}

// Checks the entry by itself, asks for the password, checks again against the printers listed now,
// and then starts a run of one row. Each refusal is a box over this dialog, which stays open.
void history_dialog::undo_selected() {
    const journal_entry* chosen = selected_entry();
    if (!chosen) {
        show_message_box(this, message_text(window_texts::undo_nothing_selected), box_icon::exclamation);
        return;
    }
    // Built before the password box opens: its nested event loop may let show_read replace
    // m_entries, and chosen would then dangle. Nothing below reads chosen again.
    const undo_entry entry{chosen->number, chosen->kind, chosen->outcome, chosen->before, chosen->asked};
    // Checked before the prompt, so nobody types a password for an entry that cannot be undone.
    if (const auto problem = undo_entry_problem(entry)) {
        show_message_box(this, QString::fromStdWString(undo_problem_text(*problem, wide_message_text)),
                         box_icon::exclamation);
        return;
    }
    protect_secrets();
    QInputDialog ask(this);
    ask.setWindowTitle(product_title());
    ask.setLabelText(message_text(window_texts::undo_password_prompt));
    ask.setTextEchoMode(QLineEdit::Password);
    if (ask.exec() != QDialog::Accepted) return;
    std::wstring password = ask.textValue().toStdWString();
    // The box lives until this function returns, so its field is emptied as soon as the password
    // has been taken out.
    ask.setTextValue({});
    // Collected after the prompt, so the check sees the printers as they are listed now, not as
    // they were when the user began typing.
    std::vector<const device_info*> listed;
    for (const auto& record : printer_registry::instance().records()) listed.push_back(record.get());
    const auto checked = check_undo(entry, listed, password);
    if (const auto* problem = std::get_if<undo_problem>(&checked)) {
        show_message_box(this, QString::fromStdWString(undo_problem_text(*problem, wide_message_text)),
                         box_icon::exclamation);
    } else if (const undo_plan& plan = std::get<undo_plan>(checked); !plan.changes) {
        // The printer needs no change, so no run is made and the journal gets no entry.
        show_message_box(this, message_text(window_texts::undo_no_change), box_icon::exclamation);
    } else {
        change_runner& writes = change_runner::instance();
        // plan.printer is an index into listed, so that list must stay as it was given to
        // check_undo.
        change_row row = change_runner::listed_row(*listed[plan.printer]);
        // listed_row was given no settings; the entry attached here is what tells the run what to
        // put back.
        row.undo = entry;
        // No second search follows the write, and without force an address that another listed
        // printer holds is not allowed.
        auto run = std::make_unique<change_run>(std::vector<change_row>{std::move(row)}, password,
                                                writes.run_options(false, false), std::chrono::steady_clock::now());
        // By the time the run is accepted the journal has recorded it, so reading again brings the
        // undo's own entry into the table.
        start_from(*this, std::move(run), [this] { refresh(); });
    }
    // All three branches above meet here; a cancelled prompt returned before the password was
    // copied.
    wipe(password);
}

}  // namespace vornel::ui
