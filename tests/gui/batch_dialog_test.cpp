// The batch dialog: its preview as the user types, a run whose outcomes arrive in its rows (not
// in the main dialog's boxes), and a cancel that leaves the rest unsent.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <set>

#include "support/eventually.h"
#include "support/program.h"
#include "support/request_capture.h"
#include "l10n/translations.h"
#include "support/temporary_folder.h"
#include "ui/batch_dialog.h"

using namespace vornel::l10n;
using namespace vornel::ui;

namespace {

// The preview's rows as shown, each cell of a row joined by " | ".
std::vector<std::string> preview_of(const batch_dialog& dialog) {
    std::vector<std::string> rows;
    for (int r = 0; r < dialog.m_preview->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < dialog.m_preview->columnCount(); ++c)
            cells << (dialog.m_preview->item(r, c) ? dialog.m_preview->item(r, c)->text() : QString());
        rows.push_back(cells.join(QStringLiteral(" | ")).toStdString());
    }
    return rows;
}

std::string state_of(const batch_dialog& dialog, int row) {
    return dialog.m_preview->item(row, 5)->text().toStdString();
}

// Cells whose text the table cuts short: a value column narrower than its values, or a row
// lower than its wrapped outcome; a cell's tooltip must be its whole text all the same.
std::vector<std::string> cut_cells(const batch_dialog& dialog) {
    std::vector<std::string> cut;
    const QAbstractItemView* view = dialog.m_preview;
    const int state_column = 5;
    for (int r = 0; r < dialog.m_preview->rowCount(); ++r)
        for (int c = 0; c < dialog.m_preview->columnCount(); ++c) {
            const QTableWidgetItem* cell = dialog.m_preview->item(r, c);
            const bool too_narrow = c != state_column && view->sizeHintForColumn(c) > dialog.m_preview->columnWidth(c);
            const bool too_low = c == state_column && view->sizeHintForRow(r) > dialog.m_preview->rowHeight(r);
            if (too_narrow || too_low || cell->toolTip() != cell->text()) cut.push_back(cell->text().toStdString());
        }
    return cut;
}

// The note as a screen reader hears it.
QString note_heard(const batch_dialog& dialog) {
    return QAccessible::queryAccessibleInterface(dialog.m_note)->text(QAccessible::Name);
}

// DHCP on: the loopback addresses the requests go to are checked for their form only. Their MACs
// are none of the simulated printers', which answer the verification search too.
device_info on_loopback(int n) {
    return printer(n, {127, 0, 0, static_cast<std::uint8_t>(n)}, static_cast<std::uint8_t>(0x40 + n), 1);
}

// The record a printer confirms once it has taken row `n`'s plan: its ID from `first_id` on.
device_info renumbered(int n, int first_id) {
    device_info d = on_loopback(n);
    d.id = first_id + n - 1;
    return d;
}

void select_rows(main_dialog& dialog, int count) {
    printer_list_view* list = dialog.m_printer_list;
    for (int i = 0; i < count; ++i)
        list->selectionModel()->select(list->QAbstractItemView::model()->index(i, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Lists `count` loopback printers in the main dialog, selects them all and opens the batch
// dialog with Ctrl+B; `inside` runs on it.
void batch_on_loopback(main_dialog& dialog, int count, const std::function<void(batch_dialog&)>& inside) {
    for (int n = 1; n <= count; ++n) deliver(discovery(on_loopback(n)), on_loopback(n).ip);
    ASSERT_EVENTUALLY_EQ(rows_of(dialog).size(), static_cast<std::size_t>(count));
    select_rows(dialog, count);
    dialog.m_printer_list->setFocus();
    EXPECT_TRUE(open_modal([&] { QTest::keyClick(dialog.m_printer_list, Qt::Key_B, Qt::ControlModifier); },
                           [&](QDialog& opened) {
                               auto* batch = dynamic_cast<batch_dialog*>(&opened);
                               ASSERT_NE(batch, nullptr);
                               inside(*batch);
                           }));
}

std::set<std::int32_t> requested_ids(request_capture& requests) {
    std::set<std::int32_t> ids;
    while (const auto request = requests.next()) ids.insert(header_id(*request));
    return ids;
}

TEST(BatchDialog, PreviewPassesOverAHeldAddressAndFlagsConflicts) {
    window_session session;
    const device_info& first = listed(printer(1, {10, 1, 0, 20}, 1));
    const device_info& second = listed(printer(2, {10, 1, 0, 21}, 2));
    const device_info& holder = listed(printer(3, {10, 1, 0, 11}, 3));
    request_capture requests;
    message_box_log boxes;
    batch_dialog dialog({&first, &second, &holder}, {0, 1}, nullptr);
    run_modal(dialog, [&] {
        // It starts from the first printer's settings.
        EXPECT_EQ(dialog.m_start_ip->text(), "10.1.0.20");
        EXPECT_EQ(dialog.m_mask->text(), "255.255.255.0");
        EXPECT_EQ(dialog.m_start_ip->accessibleName(), "起始IP地址");
        EXPECT_EQ(dialog.m_password->accessibleName(), "密码");
        EXPECT_EQ(dialog.m_password->echoMode(), QLineEdit::Password);
        dialog.m_gateway->setText("10.1.0.1");
        dialog.m_start_ip->setText("10.1.0.10");
        dialog.m_start_id->setText("100");
        EXPECT_EQ(preview_of(dialog),
                  (std::vector<std::string>{
                      "1 → 100 | 10.1.0.20 → 10.1.0.10 | 255.255.255.0 | 10.0.0.254 → 10.1.0.1 | 关 | 将更改",
                      "2 → 101 | 10.1.0.21 → 10.1.0.12 | 255.255.255.0 | 10.0.0.254 → 10.1.0.1 | 关 | 将更改"}));
        EXPECT_TRUE(dialog.m_note->text().isEmpty());

        // The first printer takes the ID the second gives up; the second would share the third's.
        dialog.m_start_id->setText("2");
        EXPECT_EQ(state_of(dialog, 0), "将更改");
        EXPECT_EQ(state_of(dialog, 1), "ID冲突");
        dialog.m_password->setText("12345678");
        dialog.m_apply->click();
        dialog.m_start_id->setText("");
        dialog.m_start_ip->setText("10.1.0.254");  // then 10.1.0.255, the subnet's broadcast address
        EXPECT_EQ(dialog.m_note->text(), "从起始IP地址起，子网内没有足够的空闲地址分配给所选的打印机!");
        EXPECT_EQ(note_heard(dialog), dialog.m_note->text());
        dialog.m_start_ip->setText("10.1.0.10");
        dialog.m_mask->setText("255.255.0.0");  // "255.255.255.0 → 255.255.0.0" is whole in its cell
        EXPECT_EQ(cut_cells(dialog), std::vector<std::string>{});
        dialog.m_password->setText("1234567");
        dialog.m_apply->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), dialog.m_password);
    });
    EXPECT_EQ(boxes.texts(),
              (std::vector<std::wstring>{L"计划中的IP地址或ID与其他打印机冲突，请修改起始IP地址或起始ID!",
                                         L"密码必须为8个字符!"}));
    EXPECT_FALSE(requests.next());
}

// Through the main dialog: each printer's outcome is shown in its row and no box opens; the
// main dialog's row follows what the printer confirmed.
TEST(BatchDialog, OutcomesArriveInTheRowsNotInBoxes) {
    desktop_program app;
    request_capture requests;
    message_box_log boxes;
    run_program(app, [&](main_dialog& dialog) {
        change_runner::instance().close();  // unanswered requests give up soon
        change_runner::instance().open({milliseconds{20}, milliseconds{40}, milliseconds{300}});
        const QList<QAction*> actions = dialog.system_menu()->actions();
        const auto item =
            std::find_if(actions.begin(), actions.end(), [](QAction* a) { return a->text() == "批量设置(&B)..."; });
        ASSERT_NE(item, actions.end());
        EXPECT_EQ((*item)->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
        (*item)->trigger();  // nothing selected yet
        ASSERT_EQ(boxes.texts(), (std::vector<std::wstring>{L"没有选择要设置的打印机!"}));
        boxes.boxes.clear();

        batch_on_loopback(dialog, 3, [&](batch_dialog& batch) {
            EXPECT_TRUE(batch.m_dhcp->isChecked());
            batch.m_start_ip->clear();  // with DHCP on each keeps its address
            batch.m_start_id->setText("11");
            batch.m_password->setText("12345678");
            batch.m_apply->click();
            EXPECT_EQ(requested_ids(requests), (std::set<std::int32_t>{1, 2, 3}));
            deliver(confirmation(renumbered(1, 11)), on_loopback(1).ip);
            deliver(parameters_refusal(2, status_password_error), on_loopback(2).ip);
            ASSERT_EVENTUALLY_EQ(state_of(batch, 0),
                                 std::string("已更改"));  // confirmed; the search has yet to show it
            // Then the verification search: the first printer shows its new ID, the silent one
            // its old one.
            ASSERT_EVENTUALLY((requests.next(), requests.searches > 0));
            deliver(discovery(renumbered(1, 11)), on_loopback(1).ip);
            deliver(discovery(on_loopback(3)), on_loopback(3).ip);
            ASSERT_EVENTUALLY_EQ(batch.m_cancel->text(), QString("关闭"), 10000);
            EXPECT_EQ(state_of(batch, 0), "已更改");
            EXPECT_EQ(state_of(batch, 1), "密码错误! 打印机：2 参数设置失败!");
            EXPECT_EQ(state_of(batch, 2), "没有回应");
            EXPECT_EQ(batch.m_note->text(), "已更改 1，未核实 0，被拒绝 1，没有回应 1，未发送 0");
            EXPECT_EQ(note_heard(batch), batch.m_note->text());
            EXPECT_EQ(cut_cells(batch), std::vector<std::string>{});  // the refusal wraps in its row
            EXPECT_EQ(batch.m_progress->value(), 3);
            QTest::keyClick(&batch, Qt::Key_Escape);
            EXPECT_FALSE(batch.isVisible());
        });
        // The search changed the first row in place (the printers it found besides follow them).
        const auto rows = rows_of(dialog);
        ASSERT_GE(rows.size(), 3u);
        EXPECT_EQ(rows[0], (std::vector<std::string>{"11", "127.0.0.1", "00-1A-2B-3C-4D-41"}));
        EXPECT_EQ(rows[1][0], "2");
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r[1] == "127.0.0.1"; }), 1);
    });
    EXPECT_TRUE(boxes.boxes.empty());
}

// Eight go out at first (as the window's writes are paced here); a cancel leaves the other four unsent while the eight
// settle, and the dialog stays open until they have.
TEST(BatchDialog, CancelStopsWhatWasNotSent) {
    desktop_program app;
    request_capture requests;
    message_box_log boxes;
    run_program(app, [&](main_dialog& dialog) {
        change_runner::instance().close();  // nothing is sent again while the test looks
        change_runner::instance().open({milliseconds{60000}, milliseconds{60000}, milliseconds{120000}},
                                       {8, 768, milliseconds{50000}});
        batch_on_loopback(dialog, 12, [&](batch_dialog& batch) {
            batch.m_start_ip->clear();
            batch.m_start_id->setText("101");
            batch.m_password->setText("12345678");
            batch.m_apply->click();
            EXPECT_EQ(requested_ids(requests), (std::set<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
            EXPECT_EQ(state_of(batch, 7), "已发送");
            EXPECT_EQ(state_of(batch, 8), "等待发送");
            QTest::keyClick(&batch, Qt::Key_Escape);  // as Cancel does
            EXPECT_TRUE(batch.isVisible());
            EXPECT_FALSE(batch.m_cancel->isEnabled());
            EXPECT_EQ(batch.m_note->text(), "已取消：正在等待已发送的请求…");
            for (int n = 1; n <= 8; ++n) deliver(confirmation(renumbered(n, 101)), on_loopback(n).ip);
            ASSERT_EVENTUALLY_EQ(batch.m_cancel->text(), QString("关闭"));
            for (int row = 0; row < 12; ++row) EXPECT_EQ(state_of(batch, row), row < 8 ? "已更改" : "未发送") << row;
            EXPECT_EQ(batch.m_note->text(), "已更改 8，未核实 0，被拒绝 0，没有回应 0，未发送 4");
            EXPECT_TRUE(requested_ids(requests).empty());
        });
    });
    EXPECT_TRUE(boxes.boxes.empty());
}

// In English: English words with a letter of each as its key, no key twice, and each field's
// name for screen readers its label's words alone.
TEST(BatchDialog, EnglishLabelsHaveEnglishKeys) {
    window_session session;
    const device_info& first = listed(printer(1, {10, 1, 0, 20}, 1));
    use_english(true);
    {
        batch_dialog dialog({&first}, {0}, nullptr);
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (label->buddy()) labels << label->text();
        labels << dialog.m_dhcp->text() << dialog.m_apply->text();
        labels.sort();
        EXPECT_EQ(labels, (QStringList{"&Apply", "&DHCP", "&Gateway:", "&Password:", "Pre&view of the changes:",
                                       "S&tart ID:", "Start &IP address:", "Subnet &mask:"}));
        std::set<QChar> keys;
        for (const QString& label : labels) keys.insert(label.at(label.indexOf('&') + 1).toLower());
        EXPECT_EQ(keys.size(), static_cast<std::size_t>(labels.size()));
        EXPECT_EQ(dialog.m_start_id->accessibleName(), "Start ID");
        EXPECT_EQ(dialog.m_dhcp->accessibleName(), "DHCP");
    }
    use_english(false);
}

// A plan the journal cannot record is not started: nothing is sent, and the note says why.
TEST(BatchDialog, AJournalThatRefusesStopsTheBatch) {
    const temporary_folder folder;
    window_session session(folder.path());  // a folder is no journal
    request_capture requests;
    const device_info& first = listed(on_loopback(1));
    const device_info& second = listed(on_loopback(2));
    batch_dialog dialog({&first, &second}, {0, 1}, nullptr);
    run_modal(dialog, [&] {
        dialog.m_start_id->setText("5");
        dialog.m_password->setText("12345678");
        dialog.m_apply->click();
        ASSERT_EVENTUALLY(dialog.m_note->text().startsWith("无法记录此次更改，未发送!\r\n"))
            << qPrintable(dialog.m_note->text());
        // Nothing started: the plan stays on show, ready to try again.
        EXPECT_EQ(state_of(dialog, 0), "将更改");
        EXPECT_EQ(state_of(dialog, 1), "将更改");
        EXPECT_TRUE(dialog.m_apply->isEnabled());
    });
    EXPECT_FALSE(requests.next());
}

}  // namespace
