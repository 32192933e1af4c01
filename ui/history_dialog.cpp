// The history dialog: the journal as a table, a printer filter and undo.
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
#include <QTableWidget>
#include <QVBoxLayout>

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

const QSize default_size(860, 400);
const QString size_key = QStringLiteral("history/size");

// What the window remembers between runs, in $XDG_CONFIG_HOME/vornel/vornel.conf whatever name
// the program was started under.
QSettings remembered() { return QSettings(QStringLiteral("vornel"), QStringLiteral("vornel")); }

// The journal's UTC stamp in the user's time zone and the locale's form; the stamp itself if it
// is none.
QString local_time_text(const std::string& utc, QLocale::FormatType form) {
    const QDateTime time = QDateTime::fromString(QString::fromStdString(utc), Qt::ISODate);
    return time.isValid() ? QLocale().toString(time.toLocalTime(), form) : QString::fromStdString(utc);
}

QString printer_text(const device_info& d) {
    return QString::fromStdString(mac_text(d.mac) + ", " + std::to_string(d.id) + ", " + ip_text(d.ip));
}

QString outcome_text(const journal_entry& e) {
    QString shown = message_text(window_texts::history_outcomes[static_cast<int>(e.outcome)]);
    if (e.undo_of) shown += formatted_message(window_texts::history_undoes, static_cast<long long>(e.undo_of));
    return shown;
}

// Whether the filter's text is part of the printer's ID, IP or MAC address, before or after.
bool matches(const journal_entry& e, const QString& filter) {
    if (filter.isEmpty()) return true;
    for (const device_info* d : {&e.before, &e.asked})
        for (const std::string& field : {std::to_string(d->id), ip_text(d->ip), mac_text(d->mac)})
            if (QString::fromStdString(field).contains(filter, Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace

history_dialog::history_dialog(const device_info* printer, QWidget* parent)
    : QDialog(parent),
      m_filter(new QLineEdit(this)),
      m_table(new QTableWidget(this)),
      m_undo(new QPushButton(message_text(window_texts::history_undo), this)),
      m_status(new QLabel(this)) {
    setWindowTitle(message_text(window_texts::history_title));
    auto* label = new QLabel(message_text(window_texts::history_filter_label), this);
    label->setBuddy(m_filter);
    m_filter->setAccessibleName(message_text(window_texts::history_filter_name));
    m_filter->setClearButtonEnabled(true);
    if (printer) m_filter->setText(QString::fromStdString(mac_text(printer->mac)));
    QStringList headings;
    for (const wchar_t* heading : window_texts::history_columns) headings << message_text(heading);
    m_table->setColumnCount(static_cast<int>(headings.size()));
    m_table->setHorizontalHeaderLabels(headings);
    m_table->setAccessibleName(message_text(window_texts::history_table_name));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);  // Tab leaves the table for the buttons
    m_table->verticalHeader()->hide();
    // Each entry on one line inside the dialog: every column as wide as its widest text but the
    // change, which takes the room left and elides what does not fit (its tooltip has it whole).
    m_table->setWordWrap(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(change_column, QHeaderView::Stretch);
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
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    setSizeGripEnabled(true);
    resize(remembered().value(size_key, default_size).toSize());

    connect(m_filter, &QLineEdit::textChanged, this, &history_dialog::show_entries);
    connect(m_undo, &QPushButton::clicked, this, &history_dialog::undo_selected);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    refresh();
}

void history_dialog::done(int result) {
    remembered().setValue(size_key, size());
    QDialog::done(result);
}

void history_dialog::refresh() {
    const change_runner& writes = change_runner::instance();
    if (!writes.journalled()) {
        m_status->setText(message_text(window_texts::history_journal_off));
        m_status->show();
        return;
    }
    writes.read_history([alive = QPointer<history_dialog>(this)](const journal_thread::read& read) {
        if (alive) alive->show_read(read);
    });
}

void history_dialog::show_read(const journal_thread::read& read) {
    const auto* entries = std::get_if<std::vector<journal_entry>>(&read);
    m_entries = entries ? *entries : std::vector<journal_entry>{};
    if (!entries)
        m_status->setText(message_text(window_texts::history_journal_unusable) +
                          QString::fromStdString(std::get<std::string>(read)));
    m_status->setVisible(!entries);
    m_undo->setEnabled(entries != nullptr);
    show_entries();
}

void history_dialog::show_entries() {
    const journal_entry* kept = selected_entry();
    const std::int64_t selected = kept ? kept->number : 0;
    const QString filter = m_filter->text().trimmed();
    m_table->clearContents();
    m_table->setRowCount(0);
    for (const journal_entry& e : m_entries) {
        if (!matches(e, filter)) continue;
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        const std::string change = e.kind == journal_kind::password ? std::string() : differences(e.before, e.asked);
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
            item->setData(Qt::UserRole, static_cast<qlonglong>(e.number));
            if (column == time_column) item->setToolTip(local_time_text(e.time, QLocale::LongFormat));
            if (column == change_column) {
                item->setToolTip(cells[column]);
                item->setData(Qt::AccessibleDescriptionRole, cells[column]);
            }
            if (column == outcome_column && !e.detail.empty()) item->setToolTip(QString::fromStdString(e.detail));
            m_table->setItem(row, column, item);
        }
        if (e.number == selected) m_table->selectRow(row);
    }
    if (!m_table->selectedItems().isEmpty() || m_table->rowCount() == 0) return;
    m_table->selectRow(0);
}

const journal_entry* history_dialog::selected_entry() const {
    const auto rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty()) return nullptr;
    const qlonglong number = m_table->item(rows.front().row(), 0)->data(Qt::UserRole).toLongLong();
    for (const journal_entry& e : m_entries)
        if (e.number == number) return &e;
    return nullptr;
}

void history_dialog::undo_selected() {
    const journal_entry* chosen = selected_entry();
    if (!chosen) {
        show_message_box(this, message_text(window_texts::undo_nothing_selected), box_icon::exclamation);
        return;
    }
    const undo_entry entry{chosen->number, chosen->kind, chosen->outcome, chosen->before, chosen->asked};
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
    ask.setTextValue({});
    std::vector<const device_info*> listed;
    for (const auto& record : printer_registry::instance().records()) listed.push_back(record.get());
    const auto checked = check_undo(entry, listed, password);
    if (const auto* problem = std::get_if<undo_problem>(&checked)) {
        show_message_box(this, QString::fromStdWString(undo_problem_text(*problem, wide_message_text)),
                         box_icon::exclamation);
    } else if (const undo_plan& plan = std::get<undo_plan>(checked); !plan.changes) {
        show_message_box(this, message_text(window_texts::undo_no_change), box_icon::exclamation);
    } else {
        change_runner& writes = change_runner::instance();
        change_row row = change_runner::listed_row(*listed[plan.printer]);
        row.undo = entry;
        auto run = std::make_unique<change_run>(std::vector<change_row>{std::move(row)}, password,
                                                writes.run_options(false, false), std::chrono::steady_clock::now());
        start_from(*this, std::move(run), [this] { refresh(); });
    }
    wipe(password);
}

}  // namespace vornel::ui
