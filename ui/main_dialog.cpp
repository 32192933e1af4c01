// The main dialog: rows follow the registry's reports; buttons act on the selected row.
#include "ui/main_dialog.h"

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
#include "provisioning/record_text.h"
#include "registry/printer_registry.h"
#include "res/resource.h"
#include "res/resources.h"
#include "ui/about_dialog.h"
#include "ui/batch_dialog.h"
#include "ui/history_dialog.h"
#include "ui/message_box.h"
#include "ui/password_dialog.h"
#include "ui/parameter_dialog.h"
#include "ui/printer_filter_bar.h"
#include "ui/change_runner.h"
#include "ui/namespace.h"
#include "ui/window_texts.h"

namespace vornel::ui {

namespace {

// "%d（IP, MAC）" texts name a printer in the outcome boxes.
QString outcome_text(const wchar_t* format, const device_info& printer) {
    return QString::fromStdWString(printer_message(wide_message_text(format).c_str(), printer));
}

}  // namespace

main_dialog::main_dialog(QWidget* parent)
    : template_dialog(IDD_VORNEL_DIALOG, parent),
      m_printer_list(control<printer_list_view>(IDC_PRINTER_LIST)),
      m_filter_bar(new printer_filter_bar(*m_printer_list, *this)) {
    connect(control<QPushButton>(IDC_SEARCH), &QPushButton::clicked, this, &main_dialog::on_search_clicked);
    connect(control<QPushButton>(IDC_SET_PRINTER), &QPushButton::clicked, this, &main_dialog::on_set_printer_clicked);
    connect(control<QPushButton>(IDC_CHANGE_PASSWORD), &QPushButton::clicked, this,
            &main_dialog::on_change_password_clicked);
    connect(m_printer_list, &printer_list_view::row_activated, this, &main_dialog::on_set_printer_clicked);
    control(IDC_SEARCH)->setToolTip(message_text(window_texts::search_tip));
    control(IDC_SET_PRINTER)->setToolTip(message_text(window_texts::set_printer_tip));
    control(IDC_CHANGE_PASSWORD)->setToolTip(message_text(window_texts::change_password_tip));
    m_printer_list->setAccessibleName(message_text(window_texts::printer_list_name));
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, m_filter_bar, &printer_filter_bar::open_filter);
    addAction(find);
}

main_dialog::~main_dialog() {
    printer_registry::instance().remove_listener(this);
    change_runner::instance().on_ended(nullptr);
}

bool main_dialog::prepare() {
    // "CVornelDlg" is the translation file's context for the headings: data, kept as it is.
    m_printer_list->insert_centered_column(0, QCoreApplication::translate("CVornelDlg", "打印机ID").toStdWString(),
                                           100);
    m_printer_list->insert_centered_column(1, QCoreApplication::translate("CVornelDlg", "IP地址").toStdWString(), 150);
    m_printer_list->insert_centered_column(2, QCoreApplication::translate("CVornelDlg", "MAC地址").toStdWString(), 200);
    m_printer_list->set_row_height(20);
    add_workbench_items();
    if (const wchar_t* about = find_string(IDS_ABOUTBOX); about && *about) {
        system_menu()->addSeparator();
        // Named by its command number, as the controls are by theirs.
        system_menu()->addAction(resource_text(about), this, &main_dialog::on_about_clicked)->setData(IDM_ABOUTBOX);
    }
    printer_registry::instance().add_listener(this);
    change_runner::instance().on_ended([this](const change_run& run) {
        show_outcome(run);
        if (m_history) m_history->refresh();
    });
    return true;
}

// While the filter is open, Escape closes it wherever the focus is; the next one ends the program.
void main_dialog::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel) && m_filter_bar->is_open()) {
        m_filter_bar->close_filter();
        event->accept();
        return;
    }
    template_dialog::keyPressEvent(event);
}

void main_dialog::on_device_found(device_info* device) { m_printer_list->model().append(device); }

void main_dialog::on_device_update(device_info* device, update_kind kind) {
    if (kind == update_password) m_passwords.confirmed(device);
    m_printer_list->model().updated(device);
}

void main_dialog::show_outcome(const change_run& run) {
    if (const auto& problem = run.problem()) {
        show_message_box(this, run_problem_text(*problem), box_icon::exclamation);
        return;
    }
    for (const row_outcome& outcome : run.outcomes()) {
        if (!outcome.before) continue;
        const device_info& printer = *outcome.before;
        switch (outcome.status) {
        case outcome_status::refused:
            show_message_box(this,
                             QString::fromStdWString(status_message(outcome.refusal, printer.id, wide_message_text)),
                             box_icon::none);
            break;
        case outcome_status::not_answered:
            show_message_box(this, outcome_text(window_texts::write_unanswered, printer), box_icon::exclamation);
            break;
        case outcome_status::send_failed:
        case outcome_status::not_sent:
            show_message_box(this, outcome_text(window_texts::write_not_sent, printer), box_icon::exclamation);
            break;
        default: break;
        }
    }
    if (const auto& reason = run.journal_problem())
        show_message_box(
            this,
            message_text(window_texts::not_settled) + QStringLiteral("\r\n") + QString::fromLocal8Bit(reason->c_str()),
            box_icon::exclamation);
}

// The list's own tools in the window's menu, between its close item and the About item, each
// with a shortcut that works without the menu.
void main_dialog::add_workbench_items() {
    const auto add = [this](QMenu* menu, const QString& text, const QKeySequence& keys, auto slot) {
        QAction* action = menu->addAction(text, this, slot);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    system_menu()->addSeparator();
    QMenu* sort = system_menu()->addMenu(message_text(window_texts::sort_menu));
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3};
    for (int column = 0; column < m_printer_list->model().columnCount(); ++column)
        add(sort, m_printer_list->model().headerData(column, Qt::Horizontal).toString(),
            QKeySequence(Qt::CTRL | digits[column]), [this, column] { m_printer_list->sort_by(column); });
    add(system_menu(), message_text(window_texts::export_item), QKeySequence(Qt::CTRL | Qt::Key_E),
        &main_dialog::on_export_clicked);
    add(system_menu(), message_text(window_texts::batch_item), QKeySequence(Qt::CTRL | Qt::Key_B),
        &main_dialog::on_batch_clicked);
    add(system_menu(), message_text(window_texts::history_item), QKeySequence(Qt::CTRL | Qt::Key_H),
        &main_dialog::on_history_clicked);
}

void main_dialog::on_export_clicked() {
    const QString path = QFileDialog::getSaveFileName(this, message_text(window_texts::export_title),
                                                      message_text(window_texts::export_file_name),
                                                      message_text(window_texts::export_filter));
    if (path.isEmpty()) return;
    if (const auto problem = export_list(path)) show_message_box(this, *problem, box_icon::exclamation);
}

std::optional<QString> main_dialog::export_list(const QString& path) const {
    // Written whole or not at all: a plan cut short would still read as a plan.
    QSaveFile file(path);
    const std::string text = records_csv(m_printer_list->shown_records());
    if (file.open(QIODevice::WriteOnly) &&
        file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) && file.commit())
        return std::nullopt;
    return formatted_message(window_texts::export_failed, path.toStdWString().c_str(),
                             file.errorString().toStdWString().c_str());
}

void main_dialog::on_about_clicked() {
    about_dialog about(this);
    about.exec();
}

void main_dialog::on_history_clicked() {
    history_dialog history(m_printer_list->first_selected_record(), this);
    m_history = &history;
    history.exec();
    m_history = nullptr;
}

// Rows go before the records they point to.
void main_dialog::on_search_clicked() {
    m_printer_list->model().clear();
    m_passwords.clear();
    printer_registry::instance().clear();
    printer_registry::instance().search();
}

const device_info* main_dialog::selected_record() {
    const device_info* device = m_printer_list->first_selected_record();
    if (!device) show_message_box(this, message_text(window_texts::no_printer_selected), box_icon::none);
    return device;
}

void main_dialog::on_set_printer_clicked() {
    const device_info* device = selected_record();
    if (!device) return;
    parameter_dialog dialog(device, m_passwords, this);
    dialog.exec();
}

void main_dialog::on_change_password_clicked() {
    const device_info* device = selected_record();
    if (!device) return;
    password_dialog dialog(device, m_passwords, this);
    dialog.exec();
}

void main_dialog::on_batch_clicked() {
    const auto& records = printer_registry::instance().records();
    std::vector<const device_info*> listed;
    std::unordered_map<const device_info*, std::size_t> index;
    for (const auto& record : records) {
        index.emplace(record.get(), listed.size());
        listed.push_back(record.get());
    }
    std::vector<std::size_t> selected;
    for (const int row : m_printer_list->selected_rows())
        if (const auto found = index.find(m_printer_list->model().record(row)); found != index.end())
            selected.push_back(found->second);
    if (selected.empty()) {
        show_message_box(this, message_text(window_texts::no_printer_selected), box_icon::none);
        return;
    }
    batch_dialog dialog(std::move(listed), std::move(selected), this);
    dialog.exec();
}

}  // namespace vornel::ui
