// The main dialog: rows follow the registry's reports; buttons act on the selected row.
#include "ui/vornel_dlg.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>

#include <cwchar>
#include <unordered_map>

#include "l10n/translations.h"
#include "provisioning/entry_checks.h"
#include "provisioning/messages.h"
#include "provisioning/record_text.h"
#include "registry/device_manager.h"
#include "res/resource.h"
#include "res/resources.h"
#include "ui/about_dlg.h"
#include "ui/batch_dlg.h"
#include "ui/history_dlg.h"
#include "ui/message_box.h"
#include "ui/modify_pswd_dlg.h"
#include "ui/param_dlg.h"
#include "ui/printer_filter_bar.h"
#include "ui/window_writes.h"

namespace {

// "%d（IP, MAC）" texts name a printer in the outcome boxes.
QString outcome_text(const wchar_t* format, const device_info& printer) {
    // The format is translated before it is filled in, so the printer's ID and addresses land in
    // the sentence of the user's language.
    return QString::fromStdWString(printer_message(wide_message_text(format).c_str(), printer));
}

}  // namespace

// The base class builds the controls from the template first, which is what lets control() find
// the list by its number here. Members are initialised in declaration order, so m_printerList has
// to be declared before m_filterBar, whose constructor dereferences it.
CVornelDlg::CVornelDlg(QWidget* parent)
    : template_dialog(IDD_VORNEL_DIALOG, parent),
      m_printerList(control<CListCtrlCl>(IDC_PRINTER_LIST)),
      m_filterBar(new printer_filter_bar(*m_printerList, *this)) {
    connect(control<QPushButton>(IDC_SEARCH), &QPushButton::clicked, this, &CVornelDlg::OnSearchClicked);
    connect(control<QPushButton>(IDC_SET_PRINTER), &QPushButton::clicked, this, &CVornelDlg::OnSetPrinterClicked);
    connect(control<QPushButton>(IDC_CHANGE_PASSWORD), &QPushButton::clicked, this,
            &CVornelDlg::OnChangePasswordClicked);
    // Activating a row runs the same slot as the button, so the dialog opens on whatever
    // selected_record() returns.
    connect(m_printerList, &CListCtrlCl::row_activated, this, &CVornelDlg::OnSetPrinterClicked);
    control(IDC_SEARCH)->setToolTip(message_text(messages::search_tip));
    control(IDC_SET_PRINTER)->setToolTip(message_text(messages::set_printer_tip));
    control(IDC_CHANGE_PASSWORD)->setToolTip(message_text(messages::change_password_tip));
    m_printerList->setAccessibleName(message_text(messages::printer_list_name));
    // No menu holds this action; adding it to the dialog itself is what makes its shortcut work.
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, m_filterBar, &printer_filter_bar::open_filter);
    addAction(find);
}

// The registry holds a pointer to this window and the writes hold a callback that captures it, so
// both are withdrawn before the window goes.
CVornelDlg::~CVornelDlg() {
    device_manager::instance().remove_listener(this);
    window_writes::instance().on_ended(nullptr);
}

// The columns come first because add_workbench_items() builds the sort menu from the model's
// column count and titles. The listeners are attached last, when the list and the menu are
// complete.
bool CVornelDlg::OnInitDialog() {
    m_printerList->InsertCenteredColumn(0, QCoreApplication::translate("CVornelDlg", "打印机ID").toStdWString(), 100);
    m_printerList->InsertCenteredColumn(1, QCoreApplication::translate("CVornelDlg", "IP地址").toStdWString(), 150);
    m_printerList->InsertCenteredColumn(2, QCoreApplication::translate("CVornelDlg", "MAC地址").toStdWString(), 200);
    m_printerList->SetRowHeight(20);
    add_workbench_items();
    // Without an About text, neither the item nor its separator is added.
    if (const wchar_t* about = find_string(IDS_ABOUTBOX); about && *about) {
        system_menu()->addSeparator();
        system_menu()->addAction(resource_text(about), this, &CVornelDlg::OnAboutClicked);
    }
    device_manager::instance().add_listener(this);
    // m_history is set only while OnHistoryClicked() runs its dialog; an open history is refreshed
    // after the boxes, so that it shows how the run ended.
    window_writes::instance().on_ended([this](const change_run& run) {
        show_outcome(run);
        if (m_history) m_history->refresh();
    });
    return true;
}

// While the filter is open, Escape closes it wherever the focus is; the next one ends the program.
void CVornelDlg::keyPressEvent(QKeyEvent* event) {
    // Returning here keeps the key from the base dialog, which would take Escape as Cancel and
    // close the whole window.
    if (event->matches(QKeySequence::Cancel) && m_filterBar->is_open()) {
        m_filterBar->close_filter();
        event->accept();
        return;
    }
    template_dialog::keyPressEvent(event);
}

void CVornelDlg::on_device_found(device_info* device) { m_printerList->model().append(device); }

void CVornelDlg::on_device_update(device_info* device, update_kind) { m_printerList->model().updated(device); }

// A problem with the run as a whole is shown alone, and the outcomes and the journal are then
// passed over. Otherwise the boxes follow the order of the outcomes, with a journal problem last.
void CVornelDlg::show_outcome(const change_run& run) {
    if (const auto& problem = run.problem()) {
        show_message_box(this, run_problem_text(*problem), box_icon::exclamation);
        return;
    }
    for (const row_outcome& outcome : run.outcomes()) {
        // Without the record from before the change there is no ID or address to name the printer
        // by, so such an outcome gets no box.
        if (!outcome.before) continue;
        const device_info& printer = *outcome.before;
        switch (outcome.status) {
        case outcome_status::refused:
            show_message_box(this,
                             QString::fromStdWString(status_message(outcome.refusal, printer.id, wide_message_text)),
                             box_icon::none);
            break;
        case outcome_status::not_answered:
            show_message_box(this, outcome_text(messages::write_unanswered, printer), box_icon::exclamation);
            break;
        case outcome_status::send_failed:
        case outcome_status::not_sent:
            show_message_box(this, outcome_text(messages::write_not_sent, printer), box_icon::exclamation);
            break;
        default: break;
        }
    }
    // This is reached even when no printer's outcome needed a box: the changes can go well while
    // the journal fails to keep them.
    if (const auto& reason = run.journal_problem())
        show_message_box(
            this,
            message_text(messages::not_settled) + QStringLiteral("\r\n") + QString::fromLocal8Bit(reason->c_str()),
            box_icon::exclamation);
}

// The list's own tools in the window's menu, between its close item and the About item, each
// with a shortcut that works without the menu.
void CVornelDlg::add_workbench_items() {
    // The action sits in the menu and is added to the dialog as well, because a shortcut needs a
    // widget of the active window that holds its action, and a closed menu does not serve. The
    // slot's type is left open so that member functions and the sorting lambda both fit.
    const auto add = [this](QMenu* menu, const QString& text, const QKeySequence& keys, auto slot) {
        QAction* action = menu->addAction(text, this, slot);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    system_menu()->addSeparator();
    QMenu* sort = system_menu()->addMenu(message_text(messages::sort_menu));
    // One key for each column inserted in OnInitDialog(): column 0 gets Ctrl+1, column 2 gets
    // Ctrl+3. The loop below runs to the model's column count, so a fourth column needs a fourth
    // key here.
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3};
    for (int column = 0; column < m_printerList->model().columnCount(); ++column)
        add(sort, m_printerList->model().headerData(column, Qt::Horizontal).toString(),
            QKeySequence(Qt::CTRL | digits[column]), [this, column] { m_printerList->sort_by(column); });
    add(system_menu(), message_text(messages::export_item), QKeySequence(Qt::CTRL | Qt::Key_E),
        &CVornelDlg::OnExportClicked);
    add(system_menu(), message_text(messages::batch_item), QKeySequence(Qt::CTRL | Qt::Key_B),
        &CVornelDlg::OnBatchClicked);
    add(system_menu(), message_text(messages::history_item), QKeySequence(Qt::CTRL | Qt::Key_H),
        &CVornelDlg::OnHistoryClicked);
}

void CVornelDlg::OnExportClicked() {
    const QString path =
        QFileDialog::getSaveFileName(this, message_text(messages::export_title),
                                     message_text(messages::export_file_name), message_text(messages::export_filter));
    // An empty path means the user cancelled the file dialog.
    if (path.isEmpty()) return;
    if (const auto problem = export_list(path)) show_message_box(this, *problem, box_icon::exclamation);
}

// Returns nothing on success, else the finished text for the user, with the path and the file's
// own error.
std::optional<QString> CVornelDlg::export_list(const QString& path) const {
    // Written whole or not at all: a plan cut short would still read as a plan.
    QSaveFile file(path);
    const std::string text = records_csv(m_printerList->shown_records());
    // Opening, writing and committing must all succeed, and a short write counts as a failure.
    // QSaveFile holds the bytes back until commit(), so returning without it leaves a file already
    // at the path as it was.
    if (file.open(QIODevice::WriteOnly) &&
        file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) && file.commit())
        return std::nullopt;
    return formatted_message(messages::export_failed, path.toStdWString().c_str(),
                             file.errorString().toStdWString().c_str());
}

void CVornelDlg::OnAboutClicked() {
    CAboutDlg about(this);
    about.exec();
}

void CVornelDlg::OnHistoryClicked() {
    history_dlg history(m_printerList->first_selected_record(), this);
    // Lets the callback set in OnInitDialog() reach the open dialog while exec() runs. It must be
    // null again before this function returns, as the dialog is a local object.
    m_history = &history;
    history.exec();
    m_history = nullptr;
}

// Rows go before the records they point to.
void CVornelDlg::OnSearchClicked() {
    m_printerList->model().clear();
    device_manager::instance().clear();
    device_manager::instance().search();
}

// The user has already been told when this returns null, so callers just return.
device_info* CVornelDlg::selected_record() {
    const device_info* device = m_printerList->first_selected_record();
    if (!device) show_message_box(this, message_text(messages::no_printer_selected), box_icon::none);
    // The list only shows the record; the registry lets the dialogs keep a password in it.
    return const_cast<device_info*>(device);
}

void CVornelDlg::OnSetPrinterClicked() {
    device_info* device = selected_record();
    if (!device) return;
    // The dialog is modal, so the Search button cannot clear the registry while the dialog still
    // holds this record.
    param_dlg dialog(device, this);
    dialog.exec();
}

void CVornelDlg::OnChangePasswordClicked() {
    device_info* device = selected_record();
    if (!device) return;
    modify_pswd_dlg dialog(device, this);
    dialog.exec();
}

// The batch dialog gets all the registry's records, plus the positions of the selected ones among
// them. With records A, B and C and only B's row selected, listed is A, B, C and selected is 1.
void CVornelDlg::OnBatchClicked() {
    const auto& records = device_manager::instance().records();
    std::vector<const device_info*> listed;
    std::unordered_map<const device_info*, std::size_t> index;
    for (const auto& record : records) {
        // The size is read before the push, so it equals the position the record is about to take:
        // 0 for the first.
        index.emplace(record.get(), listed.size());
        listed.push_back(record.get());
    }
    std::vector<std::size_t> selected;
    // Rows are matched by record pointer, since a row's number need not be the record's position
    // in the registry. A row whose record the registry does not hold is left out.
    for (const int row : m_printerList->selected_rows())
        if (const auto found = index.find(m_printerList->model().record(row)); found != index.end())
            selected.push_back(found->second);
    if (selected.empty()) {
        show_message_box(this, message_text(messages::no_printer_selected), box_icon::none);
        return;
    }
    batch_dlg dialog(std::move(listed), std::move(selected), this);
    dialog.exec();
}
